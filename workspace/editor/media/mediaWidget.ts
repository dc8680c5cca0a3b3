// Pictures, players, frames and formulas shown in place of their Markdown text.
import { WidgetType } from '@codemirror/view';
import { renderMath } from './mathRenderer';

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

  toDOM(): HTMLElement {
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
        typesetInto(outer, this.src, this.kind === 'math');
    }
    return outer;
  }

  /** Presses go to the editor, so a click puts the caret on the line and shows the source. */
  ignoreEvent(): boolean {
    return false;
  }
}

// Formulas scrolled out of view and back again are not typeset a second time; the
// typeset tree is kept and copied, which costs far less than parsing its markup again
// for every line that scrolls into view.
const typesetCache = new Map<string, DocumentFragment>();
const CACHE_LIMIT = 500;

function fragmentOf(markup: string): DocumentFragment {
  const template = document.createElement('template');
  template.innerHTML = markup;
  return template.content;
}

// The source stands until the typesetter answers; a formula it cannot handle stays as source.
function typesetInto(element: HTMLElement, tex: string, display: boolean): void {
  const key = (display ? 'D' : 'I') + tex;
  const known = typesetCache.get(key);
  if (known !== undefined) {
    element.append(known.cloneNode(true));
    return;
  }
  element.textContent = tex;
  void renderMath(tex, display, false).then((markup) => {
    if (markup === null) return;
    if (typesetCache.size >= CACHE_LIMIT) typesetCache.delete(typesetCache.keys().next().value!);
    const typeset = fragmentOf(markup);
    typesetCache.set(key, typeset);
    element.replaceChildren(typeset.cloneNode(true));
  });
}
