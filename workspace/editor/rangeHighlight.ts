// Syntax highlighting of the visible lines that finds them in the tree by position.
// The stock highlighter walks the document's top-level blocks one by one from the
// first, so every keystroke at the end of a long chapter stepped through thousands
// of paragraphs before reaching the lines on screen.
import { syntaxTree } from '@codemirror/language';
import type { Range } from '@codemirror/state';
import { Decoration, type EditorView } from '@codemirror/view';
import { type Highlighter, highlightTree } from '@lezer/highlight';
import { blocksAround } from './blocksAround';
import { decorationPlugin } from './decorationPlugin';
import type { Stretch } from './editedBlock';
import { needsRebuild } from './treeChanged';

export function rangeHighlighting(highlighter: Highlighter) {
  const marks = new Map<string, Decoration>();
  const mark = (style: string) => {
    let known = marks.get(style);
    if (!known) marks.set(style, (known = Decoration.mark({ class: style })));
    return known;
  };
  const build = (view: EditorView, stretches: readonly Stretch[]): Range<Decoration>[] => {
    const tree = syntaxTree(view.state);
    const found: Range<Decoration>[] = [];
    for (const { from, to } of stretches) {
      const part = blocksAround(tree, from, to);
      highlightTree(part.tree, highlighter, (start, end, style) => found.push(mark(style).range(start + part.base, end + part.base)), from - part.base, to - part.base);
    }
    return found;
  };
  return decorationPlugin(build, needsRebuild);
}
