// Decorations for the visible lines only, rebuilt when the given test says the
// picture may have changed, so their cost does not grow with the chapter. Typing
// inside a line rebuilds only that line's block; the rest moves with the text.
import type { Line, Range } from '@codemirror/state';
import { Decoration, type DecorationSet, type EditorView, ViewPlugin, type ViewUpdate } from '@codemirror/view';
import { editedBlock, type Stretch } from './editedBlock';

/** Builds the decorations of the given stretches of the text, in any order. */
export type DecorationBuilder = (view: EditorView, stretches: readonly Stretch[]) => Range<Decoration>[];

export function decorationPlugin(build: DecorationBuilder, rebuild: (update: ViewUpdate) => boolean) {
  const all = (view: EditorView) => Decoration.set(build(view, view.visibleRanges), true);
  return ViewPlugin.fromClass(
    class {
      decorations: DecorationSet;
      constructor(view: EditorView) {
        this.decorations = all(view);
      }
      update(update: ViewUpdate) {
        if (!rebuild(update)) return;
        const block = editedBlock(update);
        if (!block) {
          this.decorations = all(update.view);
          return;
        }
        this.decorations = this.decorations.map(update.changes).update({
          filterFrom: block.from,
          filterTo: block.to,
          filter: (from, to) => to < block.from || from > block.to,
          add: build(update.view, [block]),
          sort: true,
        });
      }
    },
    { decorations: (plugin) => plugin.decorations },
  );
}

export function forEachVisibleLine(view: EditorView, visit: (line: Line) => void, stretches: readonly Stretch[] = view.visibleRanges): void {
  const doc = view.state.doc;
  for (const { from, to } of stretches) {
    for (let pos = from; pos <= to; ) {
      const line = doc.lineAt(pos);
      visit(line);
      pos = line.to + 1;
    }
  }
}
