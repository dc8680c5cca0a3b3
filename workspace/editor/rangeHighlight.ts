// Syntax highlighting of the visible lines that finds them in the tree by position.
// The stock highlighter walks the document's top-level blocks one by one from the
// first, so every keystroke at the end of a long chapter stepped through thousands
// of paragraphs before reaching the lines on screen.
import { syntaxTree } from '@codemirror/language';
import { RangeSetBuilder } from '@codemirror/state';
import { Decoration, type DecorationSet, type EditorView, ViewPlugin, type ViewUpdate } from '@codemirror/view';
import { type Highlighter, highlightTree } from '@lezer/highlight';
import { NodeType, Tree, type TreeBuffer } from '@lezer/common';

/**
 * The top node with only the top-level blocks that reach into from..to, and where
 * that smaller tree starts in the document. The balancing nodes between the top and
 * its blocks carry no meaning and are stepped through by position.
 */
export function blocksAround(tree: Tree, from: number, to: number): { tree: Tree; base: number } {
  const found: (Tree | TreeBuffer)[] = [];
  const starts: number[] = [];
  const visit = (node: Tree, offset: number) => {
    const { children, positions } = node;
    let low = 0;
    let high = children.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (offset + positions[mid] + children[mid].length <= from) low = mid + 1;
      else high = mid;
    }
    for (let i = low; i < children.length; i++) {
      const start = offset + positions[i];
      if (start >= to) break;
      const child = children[i];
      if (child instanceof Tree && child.type === NodeType.none) visit(child, start);
      else {
        found.push(child);
        starts.push(start);
      }
    }
  };
  visit(tree, 0);
  if (!found.length) return { tree: Tree.empty, base: from };
  const base = starts[0];
  const end = starts[starts.length - 1] + found[found.length - 1].length;
  return { tree: new Tree(tree.type, found, starts.map((s) => s - base), end - base), base };
}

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
