// The media ranges of the visible lines away from the selection. The live preview and
// the media widgets both need them in the same update; they are worked out once for a
// state and the stretches being decorated, not once for each.
import { syntaxTree } from '@codemirror/language';
import type { EditorState } from '@codemirror/state';
import type { EditorView } from '@codemirror/view';
import { activeLines } from '../activeLines';
import { forEachVisibleLine } from '../decorationPlugin';
import type { Stretch } from '../editedBlock';
import { type MediaRange, mediaRanges } from './mediaRanges';

interface Known {
  stretches: readonly Stretch[];
  ranges: MediaRange[];
}

const known = new WeakMap<EditorState, Known>();

// Each plugin passes its own list of the same stretches, so they are compared by place.
const sameStretches = (a: readonly Stretch[], b: readonly Stretch[]) =>
  a.length === b.length && a.every((s, i) => s.from === b[i].from && s.to === b[i].to);

/** In document order. */
export function visibleMediaRanges(view: EditorView, stretches: readonly Stretch[] = view.visibleRanges): readonly MediaRange[] {
  const { state } = view;
  const last = known.get(state);
  if (last && sameStretches(last.stretches, stretches)) return last.ranges;
  const tree = syntaxTree(state);
  const active = activeLines(state);
  const ranges: MediaRange[] = [];
  forEachVisibleLine(view, (line) => {
    if (!active.has(line.number)) ranges.push(...mediaRanges(state, tree, line.from, line.to));
  }, stretches);
  known.set(state, { stretches, ranges });
  return ranges;
}
