// Links inside the e-book. Headings linked to get the ids the writer wrote ("#a-heading"),
// a link to an id anywhere in the book points into the chapter that holds it,
// and a link that leads to nothing the book holds (a file of the writer's own,
// an id nowhere written) becomes its text. Addresses are percent-encoded, as
// readers accept no spaces or other bare characters in them.

/**
 * What the chapters hold and ask for, gathered chapter by chapter before any
 * is written: a link may lead to a heading further on.
 */
export interface BookAnchors {
  /** Every id to the chapter file that holds it; the first one written wins. */
  files: Map<string, string>;
  /** Per chapter file, the id each heading would carry, in the order of the headings. */
  headingIds: Map<string, (string | undefined)[]>;
  /** The ids some link leads to: only those headings get theirs. */
  linked: Set<string>;
}

export const emptyAnchors = (): BookAnchors => ({ files: new Map(), headingIds: new Map(), linked: new Set() });

const HEADINGS = 'h1, h2, h3, h4, h5, h6';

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

/** The id a fragment link names, or null for one that cannot be read. */
function fragmentId(href: string): string | null {
  try {
    return decodeURIComponent(href.slice(1));
  } catch {
    return null;
  }
}

/** Records the chapter's ids, the slug of each heading without one (unique across the book) and the ids it links to. */
export function collectAnchors(body: HTMLElement, file: string, book: BookAnchors): void {
  const present = new Set(Array.from(body.querySelectorAll('[id]'), (element) => element.getAttribute('id')!));
  const headingIds = Array.from(body.querySelectorAll(HEADINGS), (heading) => {
    if (heading.hasAttribute('id')) return undefined;
    const slug = headingSlug(heading.textContent ?? '');
    if (!slug) return undefined;
    let id = slug;
    for (let n = 1; book.files.has(id) || present.has(id); n++) id = `${slug}-${n}`;
    book.files.set(id, file);
    return id;
  });
  book.headingIds.set(file, headingIds);
  for (const id of present) if (!book.files.has(id)) book.files.set(id, file);
  for (const link of Array.from(body.querySelectorAll('a[href^="#"]'))) {
    const id = fragmentId(link.getAttribute('href')!);
    if (id !== null) book.linked.add(id);
  }
}

function unwrap(element: Element): void {
  element.replaceWith(...Array.from(element.childNodes));
}

function fragmentTarget(href: string, book: BookAnchors): string | null {
  const id = fragmentId(href);
  const file = id === null ? undefined : book.files.get(id);
  return file ? `${file}#${encodeAddress(id!)}` : null;
}

/**
 * Gives the chapter's linked headings their ids, points links into the book's
 * chapters, encodes web addresses and turns the rest into text.
 */
export function resolveLinks(body: HTMLElement, file: string, book: BookAnchors): void {
  const ids = book.headingIds.get(file) ?? [];
  for (const [index, heading] of Array.from(body.querySelectorAll(HEADINGS)).entries()) {
    const id = ids[index];
    if (id && book.linked.has(id) && book.files.get(id) === file) heading.setAttribute('id', id);
  }
  for (const link of Array.from(body.querySelectorAll('a'))) {
    const href = link.getAttribute('href');
    if (href === null) continue;
    const target = href.startsWith('#') ? fragmentTarget(href, book) : WEB_SCHEMES.test(href.trim()) ? encodeAddress(href) : null;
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
