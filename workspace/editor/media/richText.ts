// Getting formulas and videos of a Markdown text through a Markdown-to-HTML conversion:
// formulas travel as placeholders and are filled in afterwards, videos become a player
// or a plain link.
import { DISPLAY_MATH_SPAN, INLINE_MATH } from './mathPatterns';
import { renderMath } from './mathRenderer';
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
 * reach the HTML as text, never as markup.
 */
const asHtmlText = (source: string) => source.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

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
  const typeset: string[] = [];
  const hold = async (source: string, tex: string, display: boolean) => {
    const index = typeset.length;
    typeset.push((await render(tex, display, true)) ?? asHtmlText(source));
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
    fill: (html) => html.replace(PLACEHOLDER, (_, index: string) => typeset[Number(index)] ?? ''),
  };
}
