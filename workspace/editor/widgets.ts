// The bullet dot and the clickable tick box of the live preview.
import { WidgetType, type EditorView } from '@codemirror/view';

export class BulletWidget extends WidgetType {
  eq(other: WidgetType): boolean {
    return other instanceof BulletWidget;
  }

  toDOM(): HTMLElement {
    const dot = document.createElement('span');
    dot.className = 'cm-bullet';
    dot.textContent = '•';
    return dot;
  }
}

export class CheckWidget extends WidgetType {
  constructor(readonly ticked: boolean) {
    super();
  }

  eq(other: WidgetType): boolean {
    return other instanceof CheckWidget && other.ticked === this.ticked;
  }

  toDOM(view: EditorView): HTMLElement {
    const box = document.createElement('span');
    box.className = this.ticked ? 'cm-check on' : 'cm-check';
    box.setAttribute('role', 'checkbox');
    box.setAttribute('aria-checked', String(this.ticked));
    box.addEventListener('mousedown', (event) => {
      // The press belongs to the box alone: the caret and the focus stay where they are.
      event.preventDefault();
      event.stopPropagation();
      flipTaskBox(view, view.posAtDOM(box));
    });
    return box;
  }

  ignoreEvent(): boolean {
    return true;
  }
}

/** Flips the task box whose "[" stands at `at`, reading the text as it is now. */
export function flipTaskBox(view: EditorView, at: number): void {
  const marker = view.state.sliceDoc(at, at + 3);
  if (!/^\[[ xX]\]$/.test(marker)) return;
  view.dispatch({
    changes: { from: at + 1, to: at + 2, insert: marker[1] === ' ' ? 'x' : ' ' },
    userEvent: 'input.check',
  });
}
