// The markers of guide comments stay in the text but take no room on screen.
import { Decoration, MatchDecorator, ViewPlugin, type DecorationSet, type EditorView, type ViewUpdate } from '@codemirror/view';

const marker = new MatchDecorator({
  regexp: /<!--\s?|\s?-->/g,
  decoration: Decoration.mark({ class: 'cm-guide-tag' }),
});

export const guideTags = ViewPlugin.fromClass(
  class {
    decorations: DecorationSet;
    constructor(view: EditorView) {
      this.decorations = marker.createDeco(view);
    }
    update(update: ViewUpdate) {
      this.decorations = marker.updateDeco(update, this.decorations);
    }
  },
  { decorations: (plugin) => plugin.decorations },
);
