// Getting formulas and videos of a Markdown text through a Markdown-to-HTML conversion:
// formulas travel as placeholders and are filled in afterwards, videos become a player
// or a plain link.
import { DISPLAY_MATH_SPAN, INLINE_MATH } from './mathPatterns';
import { renderMath } from './mathRenderer';
import { texTooDeep } from './texNesting';
import { detectVideo } from './videoDetector';

export interface RichText {
  text: string;
  fill(html: string): string;
}

type Render = typeof renderMath;

const PLACEHOLDER = /@@TWMATH(\d+)@@/g;
const PLAIN_IMAGE = /!\[([^\]]*)\]\(\s*<?([^)\s>]+)>?\s*\)/g;

/**
 * The fill goes in after the sanitizer has run, so a formula's own source must
 * reach the HTML as text, never as markup, quotation marks included.
 */
const asHtmlText = (source: string) =>
  source.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&#39;');

interface Held {
  source: string;
  /** The typeset markup, or the escaped source when it could not be typeset. */
  markup: string;
}

/** Elements whose text is written out unescaped: no source, not even as text, goes there. */
const RAW_TEXT = new Set(['STYLE', 'SCRIPT', 'XMP', 'IFRAME', 'NOEMBED', 'NOFRAMES', 'NOSCRIPT', 'PLAINTEXT']);
/** Attributes read as addresses: one that held a formula is no address the writer meant. */
const ADDRESS_ATTRIBUTES = new Set(['href', 'src', 'srcset', 'action', 'formaction', 'poster', 'cite', 'background', 'xlink:href', 'data']);

/**
 * Formulas are found in the raw Markdown, so a placeholder may end up inside an
 * attribute (`<a title="$x$">`). Typeset markup goes only where text was; in an
 * attribute the placeholder gives back the source as plain attribute text, which
 * the serializer escapes; an address that held one is dropped. Inside a style
 * sheet or another element written out unescaped it gives nothing.
 */
function fillPlaceholders(html: string, held: readonly Held[]): string {
  if (!html.includes('@@TWMATH')) return html;
  const template = document.createElement('template');
  template.innerHTML = html;
  const walker = document.createTreeWalker(template.content, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  const texts: Text[] = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.nodeType === Node.TEXT_NODE) {
      if (node.nodeValue?.includes('@@TWMATH')) texts.push(node as Text);
      continue;
    }
    for (const attribute of Array.from((node as Element).attributes)) {
      if (!attribute.value.includes('@@TWMATH')) continue;
      if (ADDRESS_ATTRIBUTES.has(attribute.name.toLowerCase())) (node as Element).removeAttributeNode(attribute);
      else attribute.value = attribute.value.replace(PLACEHOLDER, (_, index: string) => held[Number(index)]?.source ?? '');
    }
  }
  for (const text of texts) {
    if (RAW_TEXT.has(text.parentElement?.tagName ?? '')) {
      text.nodeValue = (text.nodeValue ?? '').replace(PLACEHOLDER, '');
      continue;
    }
    const escaped = (text.nodeValue ?? '').replace(/&/g, '&amp;').replace(/</g, '&lt;');
    const markup = escaped.replace(PLACEHOLDER, (_, index: string) => held[Number(index)]?.markup ?? '');
    const piece = document.createElement('template');
    piece.innerHTML = markup;
    text.replaceWith(piece.content);
  }
  return template.innerHTML;
}

async function replaceAsync(
  text: string,
  pattern: RegExp,
  replace: (match: RegExpExecArray) => Promise<string>,
): Promise<string> {
  let out = '';
  let last = 0;
  for (const m of text.matchAll(pattern)) {
    out += text.slice(last, m.index) + (await replace(m as RegExpExecArray));
    last = m.index + m[0].length;
  }
  return out + text.slice(last);
}

export async function prepareRichText(markdown: string, render: Render = renderMath): Promise<RichText> {
  const held: Held[] = [];
  const hold = async (source: string, tex: string, display: boolean) => {
    const index = held.length;
    // Too deep a formula would exhaust the typesetter's stack: it keeps its source.
    const typeset = texTooDeep(tex) ? null : await render(tex, display, true);
    held.push({ source, markup: typeset ?? asHtmlText(source) });
    return `@@TWMATH${index}@@`;
  };

  let text = markdown;
  if (text.includes('$')) {
    text = await replaceAsync(text, DISPLAY_MATH_SPAN, (m) => hold(m[0], m[1].trim(), true));
    text = await replaceAsync(text, INLINE_MATH, (m) => hold(m[0], m[1], false));
  }

  text = text.replace(PLAIN_IMAGE, (whole, alt: string, address: string) => {
    const video = detectVideo(address);
    if (video?.kind === 'video') return `<video controls src="${address.replace(/"/g, '%22')}"></video>`;
    if (video?.kind === 'frame') return `[${alt || address}](${address})`;
    return whole;
  });

  return {
    text,
    fill: (html) => fillPlaceholders(html, held),
  };
}
