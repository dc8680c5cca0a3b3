// Syntax highlighting of the visible lines that finds them in the tree by position.
// The stock highlighter walks the document's top-level blocks one by one from the
// first, so every keystroke at the end of a long chapter stepped through thousands
// of paragraphs before reaching the lines on screen.
import { syntaxTree } from '@codemirror/language';
import { RangeSetBuilder } from '@codemirror/state';
import { Decoration, type DecorationSet, type EditorView, ViewPlugin, type ViewUpdate } from '@codemirror/view';
import { type Highlighter, highlightTree } from '@lezer/highlight';
import type { Tree } from '@lezer/common';
import { blocksAround } from './blocksAround';

export function rangeHighlighting(highlighter: Highlighter) {
  const marks = new Map<string, Decoration>();
  const mark = (style: string) => {
    let known = marks.get(style);
    if (!known) marks.set(style, (known = Decoration.mark({ class: style })));
    return known;
  };
  const build = (view: EditorView, tree: Tree): DecorationSet => {
    const builder = new RangeSetBuilder<Decoration>();
    for (const { from, to } of view.visibleRanges) {
      const part = blocksAround(tree, from, to);
      highlightTree(part.tree, highlighter, (start, end, style) => builder.add(start + part.base, end + part.base, mark(style)), from - part.base, to - part.base);
    }
    return builder.finish();
  };
  return ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      tree: Tree;
      constructor(view: EditorView) {
        this.tree = syntaxTree(view.state);
        this.decorations = build(view, this.tree);
      }
      update(update: ViewUpdate) {
        const tree = syntaxTree(update.state);
        if (tree !== this.tree || update.viewportChanged || update.docChanged) {
          this.tree = tree;
          this.decorations = build(update.view, tree);
        }
      }
    },
    { decorations: (plugin) => plugin.decorations },
  );
}
