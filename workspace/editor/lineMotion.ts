// Up and down by one visual line. The component's own motion probes from the caret's
// edge in steps of half a text line; a heading's space below its text takes two of
// those steps and the third lands past the short blank line under it. When the caret
// leaves its line, the first probe here goes straight to the middle of the
// neighbouring line's nearest row; inside a wrapped line, where rows touch, the
// component's own probe already finds the next row.
import { EditorSelection, type SelectionRange } from '@codemirror/state';
import type { Command, EditorView } from '@codemirror/view';

type Rect = { top: number; bottom: number };

const sameRow = (a: Rect, b: Rect) => {
  const mid = (a.top + a.bottom) / 2;
  return mid > b.top && mid < b.bottom;
};

/** Distance from the caret's edge to the middle of the next line's nearest row, when the caret is on its line's outer row. */
export function distanceToNextLine(view: EditorView, range: SelectionRange, forward: boolean): number | undefined {
  // The side the component measures the caret from, so both start at the same edge.
  const side = range.assoc || ((range.empty ? forward : range.head === range.from) ? 1 : -1);
  const caret = view.coordsAtPos(range.head, side);
  if (!caret) return undefined;
  const line = view.lineBlockAt(range.head);
  const outer = view.coordsAtPos(forward ? line.to : line.from, forward ? -1 : 1);
  if (!outer || !sameRow(outer, caret)) return undefined;
  const next = forward ? line.to + 1 : line.from - 1;
  if (next < 0 || next > view.state.doc.length) return undefined;
  const target = view.coordsAtPos(next, forward ? 1 : -1);
  if (!target) return undefined;
  const mid = (target.top + target.bottom) / 2;
  const distance = forward ? mid - caret.bottom : caret.top - mid;
  return distance > 0 ? distance : undefined;
}

function moveByLine(view: EditorView, range: SelectionRange, forward: boolean): SelectionRange {
  return view.moveVertically(range, forward, distanceToNextLine(view, range, forward));
}

function dispatchIfMoved(view: EditorView, selection: EditorSelection): boolean {
  if (selection.eq(view.state.selection, true)) return false;
  view.dispatch({ selection, scrollIntoView: true, userEvent: 'select' });
  return true;
}

/** The caret one visual line up or down; a range collapses to its edge on that side. */
export function cursorByLine(forward: boolean): Command {
  return (view) => {
    const { selection } = view.state;
    const moved = selection.ranges.map((range) => {
      if (!range.empty) return EditorSelection.cursor(forward ? range.to : range.from);
      const next = moveByLine(view, range, forward);
      return next.head !== range.head ? next : view.moveToLineBoundary(range, forward);
    });
    return dispatchIfMoved(view, EditorSelection.create(moved, selection.mainIndex));
  };
}

/** The selection's head one visual line up or down. */
export function selectByLine(forward: boolean): Command {
  return (view) => {
    const { selection } = view.state;
    const moved = selection.ranges.map((range) => {
      const head = moveByLine(view, range, forward);
      return EditorSelection.range(range.anchor, head.head, head.goalColumn, head.bidiLevel ?? undefined, head.assoc);
    });
    return dispatchIfMoved(view, EditorSelection.create(moved, selection.mainIndex));
  };
}
