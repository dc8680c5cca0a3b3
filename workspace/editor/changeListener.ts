// Reports text changes, with where they fell, and the point of a non-empty selection
// to the latest callbacks.
import type { ChangeSet } from '@codemirror/state';
import { EditorView, ViewPlugin } from '@codemirror/view';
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
  // Changes made since that report, composed into one, and the editor that holds them.
  let unreported: ChangeSet | null = null;
  let holder: EditorView | null = null;
  // Whether an undo is among those changes.
  let undone = false;
  // The report goes where this document's changes went, even when the editor is
  // discarded after newer properties (another document) have arrived.
  let sink: EditorProps['onChange'] = latest().onChange;
  const report = () => {
    const changes = unreported;
    if (!changes || !holder) return;
    unreported = null;
    const text = holder.state.doc.toString();
    const edit = span(changes, reported);
    if (undone) edit.undo = true;
    undone = false;
    reported = text;
    sink(text, edit);
  };
  const listener = EditorView.updateListener.of((update) => {
    if (update.docChanged) {
      holder = update.view;
      sink = latest().onChange;
      unreported = unreported ? unreported.compose(update.changes) : update.changes;
      if (update.transactions.some((tr) => tr.isUserEvent('undo'))) undone = true;
      const onEdit = latest().onEdit;
      if (onEdit) onEdit(report);
      else report();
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
  // Nothing the writer typed is left behind with a discarded editor.
  const lastReport = ViewPlugin.define(() => ({ destroy: report }));
  return [listener, lastReport];
}
