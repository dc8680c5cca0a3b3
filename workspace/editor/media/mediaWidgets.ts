// Pictures, videos and formulas on the lines away from the selection.
import { Decoration, type DecorationSet, type EditorView } from '@codemirror/view';
import { decorationPlugin } from '../decorationPlugin';
import { needsRebuild } from '../treeChanged';
import { visibleMediaRanges } from './visibleMedia';

function build(view: EditorView): DecorationSet {
  return Decoration.set(
    visibleMediaRanges(view).map((r) => Decoration.replace({ widget: r.widget }).range(r.from, r.to)),
    true,
  );
}

export const mediaWidgets = decorationPlugin(build, needsRebuild);
