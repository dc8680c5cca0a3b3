// Links inside the e-book. Headings linked to get the ids the writer wrote ("#a-heading"),
// a link to an id anywhere in the book points into the chapter that holds it,
// and a link that leads to nothing the book holds (a file of the writer's own,
// an id nowhere written) becomes its text. Addresses are percent-encoded, as
// readers accept no spaces or other bare characters in them.

export interface Anchor {
  file: string;
  /** A heading that gets its id only when a link leads to it. */
  heading?: Element;
}

/** Ids of the book's chapters, each to the chapter file that holds it; the first one written wins. */
export type AnchorMap = Map<string, Anchor>;

const WEB_SCHEMES = /^(?:https?|mailto|tel|ftp):/i;

/** Characters an address may hold as they are; anything else is percent-encoded, a stray "%" too. */
export function encodeAddress(address: string): string {
  return address
    .trim()
    .replace(/%(?![0-9a-f]{2})/gi, '%25')
    .replace(/[^A-Za-z0-9\-._~:/?#[\]@!$&'()*+,;=%]/gu, (char) => {
      try {
        return encodeURIComponent(char);
      } catch {
        return ''; // a lone surrogate encodes to nothing
      }
    });
}

/** The id a heading is linked to by, as the usual Markdown convention writes it. */
export function headingSlug(text: string): string {
  return text
    .trim()
    .toLowerCase()
    .replace(/[^\p{L}\p{M}\p{N}\p{Pc} -]/gu, '')
    .replace(/ /g, '-');
}

/** Records every id of the chapter and the slug of each heading without one, unique across the book. */
export function collectAnchors(body: HTMLElement, file: string, anchors: AnchorMap): void {
  const present = new Set(Array.from(body.querySelectorAll('[id]'), (element) => element.getAttribute('id')!));
  for (const heading of Array.from(body.querySelectorAll('h1, h2, h3, h4, h5, h6'))) {
    if (heading.hasAttribute('id')) continue;
    const slug = headingSlug(heading.textContent ?? '');
    if (!slug) continue;
    let id = slug;
    for (let n = 1; anchors.has(id) || present.has(id); n++) id = `${slug}-${n}`;
    anchors.set(id, { file, heading });
  }
  for (const id of present) if (!anchors.has(id)) anchors.set(id, { file });
}

function unwrap(element: Element): void {
  element.replaceWith(...Array.from(element.childNodes));
}

function fragmentTarget(href: string, anchors: AnchorMap): string | null {
  let id: string;
  try {
    id = decodeURIComponent(href.slice(1));
  } catch {
    return null;
  }
  const anchor = anchors.get(id);
  if (!anchor) return null;
  anchor.heading?.setAttribute('id', id);
  return `${anchor.file}#${encodeAddress(id)}`;
}

/**
 * Points links into the book's chapters, encodes web addresses and turns the
 * rest into text. A heading in another chapter may gain its id: every chapter
 * is resolved before any is written.
 */
export function resolveLinks(body: HTMLElement, anchors: AnchorMap): void {
  for (const link of Array.from(body.querySelectorAll('a'))) {
    const href = link.getAttribute('href');
    if (href === null) continue;
    const target = href.startsWith('#') ? fragmentTarget(href, anchors) : WEB_SCHEMES.test(href.trim()) ? encodeAddress(href) : null;
    if (target) link.setAttribute('href', target);
    else unwrap(link);
  }
  for (const element of Array.from(body.querySelectorAll('[src], [poster], [cite]'))) {
    for (const name of ['src', 'poster', 'cite']) {
      const value = element.getAttribute(name);
      if (value !== null) element.setAttribute(name, encodeAddress(value));
    }
  }
}
