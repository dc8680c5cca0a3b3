// Pictures, videos and formulas on the lines away from the selection.
import { syntaxTree } from '@codemirror/language';
import type { Range } from '@codemirror/state';
import { Decoration, type DecorationSet, type EditorView } from '@codemirror/view';
import { activeLines } from '../activeLines';
import { decorationPlugin, forEachVisibleLine } from '../decorationPlugin';
import { needsRebuild } from '../treeChanged';
import { mediaRanges } from './mediaRanges';

function build(view: EditorView): DecorationSet {
  const { state } = view;
  const tree = syntaxTree(state);
  const active = activeLines(state);
  const found: Range<Decoration>[] = [];
  forEachVisibleLine(view, (line) => {
    if (active.has(line.number)) return;
    for (const r of mediaRanges(state, tree, line.from, line.to))
      found.push(Decoration.replace({ widget: r.widget }).range(r.from, r.to));
  });
  return Decoration.set(found, true);
}

export const mediaWidgets = decorationPlugin(build, needsRebuild);
