// A press in the empty area under a short text puts the caret at the very end, as a
// writer expects from a page, instead of wherever the nearest line would put it.
import { EditorSelection } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';

export function installMouseBelowText(host: HTMLElement, view: EditorView): () => void {
  const press = (event: MouseEvent) => {
    if (event.button !== 0 || view.contentDOM.contains(event.target as Node)) return;
    if (event.clientY <= view.contentDOM.getBoundingClientRect().bottom - 2) return;
    event.preventDefault();
    event.stopPropagation();
    view.focus();
    const end = view.state.doc.length;
    view.dispatch({ selection: EditorSelection.cursor(end), scrollIntoView: true, userEvent: 'select.pointer' });
  };
  host.addEventListener('mousedown', press, true);
  return () => host.removeEventListener('mousedown', press, true);
}
