// Reports text changes, with where they fell, and the point of a non-empty selection
// to the latest callbacks.
import type { ChangeSet } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import type { TextEdit } from '../model/types';
import type { EditorProps, SelectionPoint } from './props';

/** The one stretch that holds every change of the set. */
function span(changes: ChangeSet, base: string): TextEdit {
  let from = changes.length;
  let toA = 0;
  let toB = 0;
  changes.iterChangedRanges((fromA, endA, _fromB, endB) => {
    from = Math.min(from, fromA);
    toA = Math.max(toA, endA);
    toB = Math.max(toB, endB);
  });
  return { base, from, toA, toB };
}

export function changeListener(latest: () => EditorProps) {
  // The text as last reported, so the next edit can say which text it changed.
  let reported = latest().value;
  return EditorView.updateListener.of((update) => {
    if (update.docChanged) {
      const text = update.state.doc.toString();
      const edit = span(update.changes, reported);
      reported = text;
      latest().onChange(text, edit);
    }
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
