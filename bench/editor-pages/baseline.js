// The baseline editor of the editor benchmark: CodeMirror with the Markdown language,
// line wrapping (as the manuscript editor wraps) and the standard keys, so that
// Ctrl+End takes its caret to the chapter's end as it does the manuscript editor's;
// in the workspace's column, face and size.
import './typography.js';
import { defaultKeymap } from '@codemirror/commands';
import { markdown } from '@codemirror/lang-markdown';
import { EditorView, keymap } from '@codemirror/view';

window.openBaseline = (text) => {
  const view = new EditorView({
    doc: text,
    extensions: [markdown(), EditorView.lineWrapping, keymap.of(defaultKeymap)],
    parent: document.getElementById('host'),
  });
  view.focus();
};
