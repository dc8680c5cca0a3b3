// The manuscript editor alone, as the workspace creates it, without the store behind it.
import './typography.js';
import { createEditor } from '../../workspace/editor/index';

window.openManuscript = (text) => {
  createEditor(document.getElementById('host'), {
    docId: 'bench',
    value: text,
    focus: true,
    typewriter: false,
    hint: 'Start writing…',
    bookLang: 'en',
    onChange: (body) => {
      window.lastLength = body.length;
    },
    // As in the workspace: the text is taken when typing rests, not at every keystroke.
    onEdit: (report) => {
      clearTimeout(window.pendingReport);
      window.pendingReport = setTimeout(report, 300);
    },
  });
};
