// The syntax tree near a stretch of the text, found by position. Walking a tree
// from its top steps through the document's top-level blocks one by one from the
// first, so every keystroke at the end of a long chapter passed thousands of
// paragraphs before reaching the lines on screen.
import { NodeType, Tree, type SyntaxNodeRef, type TreeBuffer } from '@lezer/common';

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

/**
 * Visits the nodes that reach into from..to as `tree.iterate` does, with positions in
 * the document, without stepping through the blocks before them. Returning false
 * from `enter` skips a node's children.
 */
export function iterateAround(
  tree: Tree,
  from: number,
  to: number,
  enter: (node: SyntaxNodeRef, nodeFrom: number, nodeTo: number) => boolean | void,
): void {
  // One character wider on each side: `iterate` also enters nodes that only touch the stretch.
  const part = blocksAround(tree, Math.max(0, from - 1), to + 1);
  part.tree.iterate({
    from: from - part.base,
    to: to - part.base,
    enter: (node) => enter(node, node.from + part.base, node.to + part.base),
  });
}
