// Typewriter mode: after every change of text or selection the caret line is brought
// to the middle of the view, at the next screen refresh, when the new layout is known.
import { EditorView, ViewPlugin, type ViewUpdate } from '@codemirror/view';

export function typewriterScrolling() {
  return ViewPlugin.fromClass(
    class {
      frame = 0;
      constructor(readonly view: EditorView) {}
      update(update: ViewUpdate) {
        if (!update.docChanged && !update.selectionSet) return;
        cancelAnimationFrame(this.frame);
        this.frame = requestAnimationFrame(() => {
          const head = this.view.state.selection.main.head;
          this.view.dispatch({ effects: EditorView.scrollIntoView(head, { y: 'center' }) });
        });
      }
      destroy() {
        cancelAnimationFrame(this.frame);
      }
    },
  );
}
