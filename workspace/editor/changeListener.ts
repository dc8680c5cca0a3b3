// Reports text changes and the point of a non-empty selection to the latest callbacks.
import { EditorView } from '@codemirror/view';
import type { EditorProps, SelectionPoint } from './props';

export function changeListener(latest: () => EditorProps) {
  return EditorView.updateListener.of((update) => {
    if (update.docChanged) latest().onChange(update.state.doc.toString());
    if (!update.docChanged && !update.selectionSet && !update.focusChanged) return;
    const view = update.view;
    const main = update.state.selection.main;
    if (main.empty || !view.hasFocus) {
      latest().onSelect?.(null);
      return;
    }
    view.requestMeasure<SelectionPoint | null>({
      read: () => {
        const rect = view.coordsAtPos(view.state.selection.main.from);
        return rect ? { x: rect.left, y: rect.top } : null;
      },
      write: (point) => latest().onSelect?.(point),
    });
  });
}
