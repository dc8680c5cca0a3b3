// Reading a Word file's main document part into Markdown paragraphs. Only paragraph
// text and heading styles are taken; no document type or entity is ever processed.
import { ImportError, MAX_DOCUMENT_BYTES } from './limits';
import { readZipEntry } from './zipEntry';

const MAIN_PART = 'word/document.xml';
const WORD_NS = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
const HEADING_STYLE = /^Heading[1-6]$/i;

export type ParseXml = (xml: string) => Document;

function browserParse(xml: string): Document {
  return new DOMParser().parseFromString(xml, 'application/xml');
}

const localName = (el: Element) => {
  const name = el.nodeName;
  return name.slice(name.lastIndexOf(':') + 1).toLowerCase();
};

function isMalformed(doc: Document): boolean {
  return doc.getElementsByTagName('parsererror').length > 0 || !doc.documentElement;
}

/**
 * Alternate content repeats a drawing's text in its fallback branch, and a text
 * box's paragraphs sit inside the paragraph that anchors it; each paragraph
 * takes only its own runs so nothing is read twice. Text, tabs and breaks count
 * only inside a run: a paragraph's properties hold "tab" elements too, its tab
 * stops, which are layout and no characters.
 */
function paragraphText(p: Element): string {
  let text = '';
  const walk = (node: Element) => {
    const inRun = localName(node) === 'r';
    for (let child = node.firstElementChild; child; child = child.nextElementSibling) {
      const name = localName(child);
      if (name === 'p' || name === 'fallback') continue;
      if (inRun && name === 't') text += child.textContent ?? '';
      else if (inRun && name === 'tab') text += '\t';
      else if (inRun && name === 'br') text += '\n';
      else walk(child);
    }
  };
  walk(p);
  return text;
}

const childNamed = (parent: Element | undefined, name: string) =>
  parent && Array.from(parent.children).find((child) => localName(child) === name);

/**
 * The style of the paragraph's own properties. A tracked change keeps the
 * properties the paragraph had before, style included, further down; they are
 * history and never the paragraph's style.
 */
function paragraphStyle(p: Element): string | undefined {
  const style = childNamed(childNamed(p, 'ppr'), 'pstyle');
  if (!style) return undefined;
  return style.getAttributeNS(WORD_NS, 'val') ?? style.getAttribute('w:val') ?? undefined;
}

function insideFallback(el: Element): boolean {
  for (let up = el.parentElement; up; up = up.parentElement) if (localName(up) === 'fallback') return true;
  return false;
}

/** The main document's paragraphs in document order, headings of any level as "# ". */
export function documentMarkdown(xml: string, parse: ParseXml = browserParse): string {
  if (/<!DOCTYPE|<!ENTITY/i.test(xml)) throw new ImportError('invalid_document');
  let doc: Document;
  try {
    doc = parse(xml);
  } catch {
    throw new ImportError('invalid_document');
  }
  if (isMalformed(doc)) throw new ImportError('invalid_document');
  const paragraphs: string[] = [];
  for (const el of Array.from(doc.getElementsByTagName('*'))) {
    if (localName(el) !== 'p' || insideFallback(el)) continue;
    const text = paragraphText(el);
    const style = paragraphStyle(el);
    paragraphs.push(style && HEADING_STYLE.test(style) ? `# ${text}` : text);
  }
  return paragraphs.join('\n\n');
}

export function readDocx(bytes: Uint8Array, parse?: ParseXml): string {
  const part = readZipEntry(bytes, MAIN_PART, MAX_DOCUMENT_BYTES, () => new ImportError('document_limit'));
  return documentMarkdown(new TextDecoder('utf-8').decode(part), parse);
}
