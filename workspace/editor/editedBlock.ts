// Typing inside one line changes the picture of that line's block and nothing else,
// as long as the blocks around it keep their kind and their bounds. Decorations of
// the other visible lines can then be moved along with the text instead of being
// built again, so a keystroke's work does not grow with the lines on screen.
import { syntaxTree } from '@codemirror/language';
import type { ChangeSet, EditorState } from '@codemirror/state';
import type { EditorView, ViewUpdate } from '@codemirror/view';
import type { Tree } from '@lezer/common';

export interface Stretch {
  from: number;
  to: number;
}

interface Block {
  name: string;
  from: number;
  to: number;
}

/** The top-level blocks that reach into from..to, and the first one after them, found by position. */
function topBlocks(tree: Tree, from: number, to: number): Block[] {
  const found: Block[] = [];
  const cursor = tree.cursor();
  if (!cursor.childAfter(from)) return found;
  do {
    found.push({ name: cursor.name, from: cursor.from, to: cursor.to });
    if (cursor.from > to) break;
  } while (cursor.nextSibling());
  return found;
}

function selectedLines(state: EditorState): string {
  return state.selection.ranges.map((r) => `${state.doc.lineAt(r.from).number}-${state.doc.lineAt(r.to).number}`).join();
}

/** The one change of the set, when it stays inside one line and adds no line. */
function inLineChange(changes: ChangeSet, before: EditorState): { fromA: number; toA: number; fromB: number; toB: number } | null {
  let found: { fromA: number; toA: number; fromB: number; toB: number } | null = null;
  let count = 0;
  changes.iterChanges((fromA, toA, fromB, toB, inserted) => {
    count++;
    if (inserted.lines === 1) found = { fromA, toA, fromB, toB };
  });
  if (count !== 1 || !found) return null;
  const { fromA, toA } = found;
  return before.doc.lineAt(fromA).number === before.doc.lineAt(toA).number ? found : null;
}

const known = new WeakMap<ViewUpdate, Stretch | null>();
// What was on screen for the state each view last showed. Every keystroke moves the
// viewport's end, so what counts is whether the same lines are still the ones shown.
const shown = new WeakMap<EditorView, { state: EditorState; visible: readonly Stretch[] }>();

/**
 * The stretch of the new text whose decorations must be built again after this
 * update, when every other visible decoration only moves with the text; null when
 * the whole visible part must be built again.
 */
export function editedBlock(update: ViewUpdate): Stretch | null {
  if (known.has(update)) return known.get(update)!;
  const before = shown.get(update.view);
  const found = before?.state === update.startState ? findEditedBlock(update, before.visible) : null;
  known.set(update, found);
  shown.set(update.view, { state: update.state, visible: update.view.visibleRanges });
  return found;
}

function sameLinesShown(update: ViewUpdate, before: readonly Stretch[]): boolean {
  const now = update.view.visibleRanges;
  const map = (pos: number, side: number) => update.changes.mapPos(pos, side);
  return now.length === before.length && before.every((r, i) => map(r.from, -1) === now[i].from && map(r.to, 1) === now[i].to);
}

function findEditedBlock(update: ViewUpdate, shownBefore: readonly Stretch[]): Stretch | null {
  const { startState: before, state: after, view } = update;
  if (!update.docChanged || (update.viewportChanged && !sameLinesShown(update, shownBefore))) return null;
  const change = inLineChange(update.changes, before);
  if (!change || selectedLines(before) !== selectedLines(after)) return null;
  const newTree = syntaxTree(after);
  const oldTree = syntaxTree(before);
  const visible = view.visibleRanges;
  if (!visible.length || newTree.length < visible[visible.length - 1].to) return null;
  const oldLine = before.doc.lineAt(change.fromA);
  const newLine = after.doc.lineAt(change.fromB);
  const oldBlocks = topBlocks(oldTree, oldLine.from, oldLine.to);
  const newBlocks = topBlocks(newTree, newLine.from, newLine.to);
  if (!newBlocks.length || oldBlocks.length !== newBlocks.length) return null;
  const same = oldBlocks.every(
    (old, i) =>
      old.name === newBlocks[i].name &&
      update.changes.mapPos(old.from, -1) === newBlocks[i].from &&
      update.changes.mapPos(old.to, 1) === newBlocks[i].to,
  );
  if (!same) return null;
  // The blocks around the line, without the one after them, start and end on whole lines.
  const touched = newBlocks.filter((b) => b.from <= newLine.to);
  if (!touched.length) return null;
  const from = Math.max(after.doc.lineAt(touched[0].from).from, visible[0].from);
  const to = Math.min(after.doc.lineAt(touched[touched.length - 1].to).to, visible[visible.length - 1].to);
  return from <= to ? { from, to } : null;
}
