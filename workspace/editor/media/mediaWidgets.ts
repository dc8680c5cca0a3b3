// Pictures, videos and formulas on the lines away from the selection.
import { Decoration, type EditorView } from '@codemirror/view';
import { decorationPlugin } from '../decorationPlugin';
import type { Stretch } from '../editedBlock';
import { needsRebuild } from '../treeChanged';
import { visibleMediaRanges } from './visibleMedia';

function build(view: EditorView, stretches: readonly Stretch[]) {
  return visibleMediaRanges(view, stretches).map((r) => Decoration.replace({ widget: r.widget }).range(r.from, r.to));
}

export const mediaWidgets = decorationPlugin(build, needsRebuild);
