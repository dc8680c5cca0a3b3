// Pictures, players, frames and formulas shown in place of their Markdown text.
import { type EditorView, WidgetType } from '@codemirror/view';
import { typesetLater } from './typesetQueue';

export type MediaKind = 'img' | 'video' | 'frame' | 'math' | 'imath';

export class MediaWidget extends WidgetType {
  constructor(
    readonly kind: MediaKind,
    readonly src: string,
    readonly alt: string,
  ) {
    super();
  }

  eq(other: MediaWidget): boolean {
    return other.kind === this.kind && other.src === this.src && other.alt === this.alt;
  }

  toDOM(view: EditorView): HTMLElement {
    const outer = document.createElement(this.kind === 'imath' ? 'span' : 'div');
    outer.className = `cm-media cm-media-${this.kind}`;
    switch (this.kind) {
      case 'img': {
        const img = document.createElement('img');
        img.src = this.src;
        img.alt = this.alt;
        img.loading = 'lazy';
        outer.append(img);
        break;
      }
      case 'video': {
        const video = document.createElement('video');
        video.src = this.src;
        video.controls = true;
        video.preload = 'metadata';
        outer.append(video);
        break;
      }
      case 'frame': {
        const frame = document.createElement('iframe');
        frame.src = this.src;
        frame.title = this.alt || 'video';
        frame.allow = 'fullscreen; picture-in-picture';
        frame.referrerPolicy = 'strict-origin-when-cross-origin';
        outer.append(frame);
        break;
      }
      default:
        // A formula reads left to right whatever the line's direction.
        outer.dir = 'ltr';
        typesetLater(outer, this.src, this.kind === 'math', view);
    }
    return outer;
  }

  /** Presses go to the editor, so a click puts the caret on the line and shows the source. */
  ignoreEvent(): boolean {
    return false;
  }
}
