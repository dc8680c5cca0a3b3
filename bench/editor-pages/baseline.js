// The baseline editor of the editor benchmark: CodeMirror with the Markdown language and nothing else.
import { markdown } from '@codemirror/lang-markdown';
import { EditorView } from '@codemirror/view';

window.openBaseline = (text) => {
  const view = new EditorView({ doc: text, extensions: [markdown()], parent: document.getElementById('host') });
  view.focus();
};
