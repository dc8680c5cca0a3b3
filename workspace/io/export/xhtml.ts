// Rendered HTML as the body of an XHTML document: parsed the way a browser parses
// it and serialized as XML, so empty elements close in place and no named
// reference other than XML's own is left.
import { xmlChars } from './xmlText';

/** Names XML accepts; the HTML parser lets through almost anything. */
const XML_NAME = /^[A-Za-z_][\w.-]*$/u;

/** Containers whose white-space children show nothing: the converter's line feeds between blocks go. */
const BLOCK_HOLDERS = new Set(['BODY', 'BLOCKQUOTE', 'UL', 'OL', 'TABLE', 'THEAD', 'TBODY', 'TFOOT', 'TR']);

function makeWritable(root: Element): void {
  const walker = root.ownerDocument.createTreeWalker(root, NodeFilter.SHOW_ALL);
  const unwanted: Node[] = [];
  for (let node: Node | null = root; node; node = walker.nextNode()) {
    // A comment may hold "--", which XML forbids; it shows nothing anyway.
    if (node.nodeType === Node.COMMENT_NODE) unwanted.push(node);
    const blank = node.nodeType === Node.TEXT_NODE && !/\S/u.test(node.nodeValue ?? '');
    if (blank && BLOCK_HOLDERS.has(node.parentElement?.tagName ?? '')) unwanted.push(node);
    if (node.nodeType !== Node.ELEMENT_NODE) continue;
    const element = node as Element;
    for (const attribute of Array.from(element.attributes)) {
      if (attribute.namespaceURI === null && !XML_NAME.test(attribute.name)) element.removeAttribute(attribute.name);
    }
  }
  for (const node of unwanted) node.parentNode?.removeChild(node);
}

/** Parsed the way a browser parses it, for what only one kind of document needs to change. */
export function parseHtmlBody(html: string): HTMLElement {
  return new DOMParser().parseFromString(`<!doctype html><body>${html}`, 'text/html').body;
}

export function bodyToXhtml(body: HTMLElement): string {
  makeWritable(body);
  const xml = new XMLSerializer().serializeToString(body);
  // An empty body serializes as one self-closed tag, which the first pattern takes whole.
  return xmlChars(xml.replace(/^<body[^>]*>/, '').replace(/<\/body>$/, ''));
}

/** `adjust` sees the parsed body first, for what only one kind of document needs. */
export function htmlToXhtml(html: string, adjust?: (body: HTMLElement) => void): string {
  const body = parseHtmlBody(html);
  adjust?.(body);
  return bodyToXhtml(body);
}
