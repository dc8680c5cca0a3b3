// Markdown of the dialect to HTML: CommonMark with the GitHub table, task-list,
// strikethrough, bare-address and footnote extensions. Raw HTML passes (the
// sanitizer deals with it), a single line break stays a soft break and headings
// get no ids.
// Nesting is capped first, so the conversion stays linear in the text.
import { micromark } from 'micromark';
import { gfmAutolinkLiteral, gfmAutolinkLiteralHtml } from 'micromark-extension-gfm-autolink-literal';
import { gfmFootnote, gfmFootnoteHtml } from 'micromark-extension-gfm-footnote';
import { gfmStrikethrough, gfmStrikethroughHtml } from 'micromark-extension-gfm-strikethrough';
import { gfmTable, gfmTableHtml } from 'micromark-extension-gfm-table';
import { gfmTaskListItem, gfmTaskListItemHtml } from 'micromark-extension-gfm-task-list-item';
import { capNesting } from './nestingCap';

const extensions = [gfmTable(), gfmTaskListItem(), gfmStrikethrough({ singleTilde: false }), gfmAutolinkLiteral(), gfmFootnote()];
const htmlExtensions = [gfmTableHtml(), gfmTaskListItemHtml(), gfmStrikethroughHtml(), gfmAutolinkLiteralHtml()];

/** A short name that only this text gives, so the notes of two sections in one book never share ids. */
function textHash(text: string): string {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193);
  return (hash >>> 0).toString(36);
}

/**
 * Footnotes close the section under a rule rather than a heading in some
 * language, and link back by number.
 */
const footnotesHtml = (markdown: string) =>
  gfmFootnoteHtml({
    clobberPrefix: `n${textHash(markdown)}-`,
    labelTagName: 'hr',
    // An empty label would bring back the English default.
    label: ' ',
    labelAttributes: '',
    backLabel: (index) => String(index + 1),
  });

const NOTES_OPEN = '<section data-footnotes="" class="footnotes">';

/**
 * The notes come last, in a division rather than a section: printed books start
 * every section on a page of its own, and a chapter's notes belong on its page.
 */
function notesAsDivision(html: string): string {
  const at = html.lastIndexOf(NOTES_OPEN);
  if (at < 0 || !/<\/section>\s*$/.test(html)) return html;
  const rest = html.slice(at + NOTES_OPEN.length).replace(/<\/section>(\s*)$/, '</div>$1');
  return `${html.slice(0, at)}<div data-footnotes="" class="footnotes">${rest}`;
}

export function markdownToHtml(markdown: string): string {
  const text = capNesting(markdown);
  if (!text.includes('[^')) return micromark(text, { allowDangerousHtml: true, extensions, htmlExtensions });
  return notesAsDivision(micromark(text, { allowDangerousHtml: true, extensions, htmlExtensions: [...htmlExtensions, footnotesHtml(text)] }));
}

/**
 * The same converter with no extensions: what the CommonMark examples are run
 * against, there with every link address kept as the examples expect.
 */
export function commonMarkToHtml(markdown: string, options: { allowDangerousProtocol?: boolean } = {}): string {
  return micromark(markdown, { allowDangerousHtml: true, ...options });
}
