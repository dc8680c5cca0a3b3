// The outline's keys, as a tree: arrows move between the rows shown, the forward
// arrow unfolds or steps in, the backward one folds or steps out, Enter opens,
// Delete trashes, and Alt with an up or down arrow moves the item, with what it
// holds, past its neighbour of the same rank.
import type { OutlineRow } from './outlineModel';

export type TreeAction =
  | { kind: 'focus'; id: string }
  | { kind: 'fold' | 'unfold' | 'open' | 'trash'; id: string }
  | { kind: 'move'; id: string; before: string | null };

export interface TreeKey {
  key: string;
  alt: boolean;
  /** In right-to-left text the forward arrow points left. */
  rtl: boolean;
}

export interface TreeView {
  rows: readonly OutlineRow[];
  folded: ReadonlySet<string>;
  /** Folding and moving are off while the outline lists search results. */
  searching: boolean;
}

function parentOf(row: OutlineRow): string | undefined {
  if (row.kind === 'scene') return row.chapterId ?? row.partId;
  return row.kind === 'part' ? undefined : row.partId;
}

/** Parts outrank chapters, chapters outrank scenes. */
function rank(row: OutlineRow): number {
  if (row.kind === 'part') return 0;
  return row.kind === 'scene' ? 2 : 1;
}

/**
 * Up: before the nearest row above of the same or a higher rank. Down: past the
 * next such row and what it holds. A scene steps over part rows, so it always
 * lands under a chapter.
 */
function moveAction(rows: readonly OutlineRow[], at: number, up: boolean): TreeAction | null {
  const own = rank(rows[at]);
  const id = rows[at].item.id;
  const nextOfRank = (from: number, step: number, parts: boolean) => {
    for (let i = from; i >= 0 && i < rows.length; i += step) {
      if (rank(rows[i]) <= own && (parts || rows[i].kind !== 'part')) return i;
    }
    return -1;
  };
  const scene = own === 2;
  if (up) {
    let above = nextOfRank(at - 1, -1, !scene);
    if (above < 0) return null;
    while (scene && above > 0 && rows[above - 1].kind === 'part') above--;
    return { kind: 'move', id, before: rows[above].item.id };
  }
  const below = nextOfRank(at + 1, 1, !scene);
  if (below < 0) return null;
  const after = nextOfRank(below + 1, 1, true);
  return { kind: 'move', id, before: after < 0 ? null : rows[after].item.id };
}

function isInside(row: OutlineRow, id: string): boolean {
  return row.partId === id || row.chapterId === id;
}

/** What a key press on the row `id` does, or null when the key means nothing there. */
export function treeAction(view: TreeView, id: string, press: TreeKey): TreeAction | null {
  const { rows, folded, searching } = view;
  const at = rows.findIndex((r) => r.item.id === id);
  if (at < 0) return null;
  const row = rows[at];
  const focus = (other: OutlineRow | undefined): TreeAction | null => (other ? { kind: 'focus', id: other.item.id } : null);
  if (press.alt) {
    if (searching) return null;
    if (press.key === 'ArrowUp' || press.key === 'ArrowDown') return moveAction(rows, at, press.key === 'ArrowUp');
    return null;
  }
  const foldable = !searching && row.hasChildren;
  const open = foldable && !folded.has(id);
  switch (press.key) {
    case 'ArrowDown':
      return focus(rows[at + 1]);
    case 'ArrowUp':
      return focus(rows[at - 1]);
    case 'Home':
      return focus(rows[0]);
    case 'End':
      return focus(rows[rows.length - 1]);
    case press.rtl ? 'ArrowLeft' : 'ArrowRight':
      if (foldable && !open) return { kind: 'unfold', id };
      return open && rows[at + 1] && isInside(rows[at + 1], id) ? focus(rows[at + 1]) : null;
    case press.rtl ? 'ArrowRight' : 'ArrowLeft': {
      if (open) return { kind: 'fold', id };
      const parent = parentOf(row);
      return searching || parent === undefined ? null : focus(rows.find((r) => r.item.id === parent));
    }
    case 'Enter':
      return { kind: 'open', id };
    case 'Delete':
      return { kind: 'trash', id };
    default:
      return null;
  }
}
