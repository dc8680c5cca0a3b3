// The baseline editor of the editor benchmark: CodeMirror with the Markdown language and
// line wrapping (as the manuscript editor wraps), nothing else.
import { markdown } from '@codemirror/lang-markdown';
import { EditorView } from '@codemirror/view';

window.openBaseline = (text) => {
  const view = new EditorView({ doc: text, extensions: [markdown(), EditorView.lineWrapping], parent: document.getElementById('host') });
  view.focus();
};
