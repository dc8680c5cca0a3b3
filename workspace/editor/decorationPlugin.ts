// Decorations for the visible lines only, rebuilt when the given test says the
// picture may have changed, so their cost does not grow with the chapter.
import type { Line } from '@codemirror/state';
import { type DecorationSet, type EditorView, ViewPlugin, type ViewUpdate } from '@codemirror/view';

export function decorationPlugin(build: (view: EditorView) => DecorationSet, rebuild: (update: ViewUpdate) => boolean) {
  return ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      constructor(view: EditorView) {
        this.decorations = build(view);
      }
      update(update: ViewUpdate) {
        if (rebuild(update)) this.decorations = build(update.view);
      }
    },
    { decorations: (plugin) => plugin.decorations },
  );
}

export function forEachVisibleLine(view: EditorView, visit: (line: Line) => void): void {
  const doc = view.state.doc;
  for (const { from, to } of view.visibleRanges) {
    for (let pos = from; pos <= to; ) {
      const line = doc.lineAt(pos);
      visit(line);
      pos = line.to + 1;
    }
  }
}
