// What an e-book reader's XHTML accepts, made of what the sanitizer lets
// through: obsolete elements mapped to their modern form, presentational
// attributes turned into style, stray list content put into items, ids made
// unique, and nesting capped below what XML parsers refuse to read.

const HTML = 'http://www.w3.org/1999/xhtml';

/** Elements that carry nothing a reader shows: their content goes with them. */
const DROPPED = new Set(['STYLE', 'SCRIPT', 'LINK', 'META', 'BASE', 'TITLE', 'NOSCRIPT', 'TEMPLATE', 'BASEFONT', 'SPACER', 'BGSOUND']);

/** Obsolete elements, with the element and style that stand in for them. */
const MAPPED: Record<string, [tag: string, style?: string]> = {
  CENTER: ['div', 'text-align:center'],
  FONT: ['span'],
  BIG: ['span', 'font-size:larger'],
  TT: ['span', 'font-family:monospace'],
  STRIKE: ['s'],
  ACRONYM: ['abbr'],
  DIR: ['ul'],
  XMP: ['pre'],
  LISTING: ['pre'],
  PLAINTEXT: ['pre'],
  BLINK: ['span'],
  MARQUEE: ['span'],
  NOBR: ['span', 'white-space:nowrap'],
  CONTENT: ['span'],
  SHADOW: ['span'],
  ELEMENT: ['span'],
  DECORATOR: ['span'],
  MENUITEM: ['span'],
  SLOT: ['span'],
};

/** Presentational attributes that become a style property. */
const STYLED: Record<string, string> = { align: 'text-align', valign: 'vertical-align', bgcolor: 'background-color' };

/** Attributes XHTML no longer has, except on the elements named. */
const OBSOLETE: Record<string, readonly string[]> = {
  width: ['IMG', 'VIDEO', 'CANVAS', 'INPUT', 'EMBED', 'OBJECT', 'IFRAME', 'SOURCE'],
  height: ['IMG', 'VIDEO', 'CANVAS', 'INPUT', 'EMBED', 'OBJECT', 'IFRAME', 'SOURCE'],
  border: [],
  cellpadding: [],
  cellspacing: [],
  face: [],
  color: [],
  size: ['INPUT', 'SELECT'],
  nowrap: [],
  noshade: [],
  clear: [],
  hspace: [],
  vspace: [],
  frame: [],
  rules: [],
  summary: [],
  char: [],
  charoff: [],
  axis: [],
  compact: [],
  background: [],
  language: [],
  longdesc: [],
  name: ['INPUT', 'SELECT', 'TEXTAREA', 'BUTTON', 'FORM', 'FIELDSET', 'OUTPUT', 'MAP', 'META', 'PARAM', 'IFRAME', 'OBJECT', 'SLOT', 'DETAILS'],
  type: ['OL', 'INPUT', 'BUTTON', 'SOURCE', 'EMBED', 'OBJECT', 'LINK', 'SCRIPT', 'STYLE', 'A', 'MENU'],
  scope: ['TH'],
  abbr: ['TH'],
};

/**
 * libxml2 stops reading a document nested 256 elements deep, and readers with
 * it; a body's content stays well inside that with the document's own levels.
 */
export const MAX_BODY_DEPTH = 200;

/** Elements that may not hold text of their own: capping goes up past them. */
const NO_TEXT = new Set(['UL', 'OL', 'DL', 'TABLE', 'THEAD', 'TBODY', 'TFOOT', 'TR', 'COLGROUP', 'SELECT', 'OPTGROUP', 'MENU', 'PICTURE', 'VIDEO', 'AUDIO']);
const LISTS = new Set(['UL', 'OL', 'MENU']);

const isHtml = (element: Element) => element.namespaceURI === HTML;

function addStyle(element: Element, style: string): void {
  const current = (element.getAttribute('style') ?? '').trim().replace(/;?$/, ';');
  element.setAttribute('style', current === ';' ? style : current + style);
}

function rename(element: Element, tag: string, style?: string): Element {
  const replacement = element.ownerDocument.createElement(tag);
  for (const attribute of Array.from(element.attributes)) replacement.setAttribute(attribute.name, attribute.value);
  if (style) addStyle(replacement, style);
  replacement.append(...Array.from(element.childNodes));
  element.replaceWith(replacement);
  return replacement;
}

function mendAttributes(element: Element): void {
  for (const attribute of Array.from(element.attributes)) {
    const name = attribute.name.toLowerCase();
    const property = STYLED[name];
    if (property) {
      element.removeAttribute(attribute.name);
      const value = attribute.value.trim().toLowerCase();
      // Only plain words and colours: an attribute's value never brings CSS of its own.
      if (/^[#a-z0-9-]+$/.test(value) && element.tagName !== 'IMG') addStyle(element, `${property}:${value === 'middle' ? 'middle' : value}`);
    } else if (name in OBSOLETE && !OBSOLETE[name].includes(element.tagName)) {
      element.removeAttribute(attribute.name);
    }
  }
}

/** Runs of anything but list items inside a list go into items of their own; stray items into a list. */
function mendLists(element: Element): void {
  const doc = element.ownerDocument;
  if (LISTS.has(element.tagName)) {
    let item: Element | null = null;
    for (const child of Array.from(element.childNodes)) {
      const blank = child.nodeType === Node.TEXT_NODE && !/\S/u.test(child.nodeValue ?? '');
      if ((child as Element).tagName === 'LI' || blank || child.nodeType === Node.COMMENT_NODE) {
        item = (child as Element).tagName === 'LI' ? null : item;
        continue;
      }
      if (!item) {
        item = doc.createElement('li');
        child.before(item);
      }
      item.append(child);
    }
  } else if (element.tagName === 'LI' && !LISTS.has(element.parentElement?.tagName ?? '')) {
    const list = doc.createElement('ul');
    element.before(list);
    list.append(element);
  }
}

/**
 * A style attribute keeps no declaration that names an address (`url(`,
 * `image-set(`, `@import`) or hides one behind an escape: a reader would
 * fetch it from the web.
 */
function mendStyle(element: Element): void {
  const style = element.getAttribute('style');
  if (style === null) return;
  const kept = style
    .split(';')
    .filter((declaration) => declaration.trim() !== '' && !/url\s*\(|image-set|@import|\\/i.test(declaration))
    .join(';');
  if (kept.trim() === '') element.removeAttribute('style');
  else if (kept !== style) element.setAttribute('style', kept);
}

/** Constructs the e-book schema refuses, made into ones it takes. */
function mendStructure(element: Element): Element | null {
  const tag = element.tagName;
  // A disclosure needs its summary first; without one it is a plain block.
  if (tag === 'DETAILS' && element.firstElementChild?.tagName !== 'SUMMARY') return rename(element, 'div');
  // An image-map area means nothing outside its map.
  if (tag === 'AREA' && !element.closest('map')) {
    element.remove();
    return null;
  }
  return element;
}

/** Text within a formula holds text only: markup inside it becomes its text. */
function mendFormulaText(element: Element): void {
  if (element.localName !== 'mtext' || element.namespaceURI !== 'http://www.w3.org/1998/Math/MathML') return;
  for (const child of Array.from(element.children)) if (isHtml(child)) child.replaceWith(child.textContent ?? '');
}

function mendIds(element: Element, seen: Set<string>): void {
  const id = element.getAttribute('id');
  if (id === null) return;
  if (id === '' || /\s/u.test(id) || seen.has(id)) element.removeAttribute('id');
  else seen.add(id);
}

/** The element nearest the top at the depth limit that may hold text gives up its structure for its text. */
function capDepth(body: HTMLElement): void {
  const flatten: Element[] = [];
  const visit = (element: Element, depth: number) => {
    for (const child of Array.from(element.children)) {
      if (depth + 1 < MAX_BODY_DEPTH) {
        visit(child, depth + 1);
        continue;
      }
      let target: Element = child;
      // Text may stand only in an HTML element that allows it, outside formulas and drawings.
      while (target.parentElement && target !== body && (!isHtml(target) || NO_TEXT.has(target.tagName) || target.closest('math, svg'))) {
        target = target.parentElement;
      }
      flatten.push(target);
    }
  };
  // Iterative in effect: a few hundred levels at most are walked before the cut.
  visit(body, 0);
  for (const target of flatten) if (target.isConnected) target.textContent = target.textContent;
}

export function makeValidBody(body: HTMLElement): void {
  capDepth(body);
  const seen = new Set<string>();
  const walk = (element: Element) => {
    for (let child = element.firstElementChild; child; ) {
      const next = child.nextElementSibling;
      if (isHtml(child) && DROPPED.has(child.tagName)) {
        child.remove();
      } else {
        let current: Element | null = child;
        const mapped = isHtml(current) ? MAPPED[current.tagName] : undefined;
        if (mapped) current = rename(current, ...mapped);
        if (isHtml(current)) current = mendStructure(current);
        if (!current) {
          child = next;
          continue;
        }
        if (isHtml(current)) mendAttributes(current);
        mendStyle(current);
        mendFormulaText(current);
        mendIds(current, seen);
        walk(current);
        if (isHtml(current)) mendLists(current);
      }
      child = next;
    }
  };
  walk(body);
}
