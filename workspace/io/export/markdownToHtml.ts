// Markdown of the dialect to HTML: CommonMark with the GitHub table, task-list,
// strikethrough and bare-address extensions. Raw HTML passes (the sanitizer deals
// with it), a single line break stays a soft break and headings get no ids.
// Nesting is capped first, so the conversion stays linear in the text.
import { micromark } from 'micromark';
import { gfmAutolinkLiteral, gfmAutolinkLiteralHtml } from 'micromark-extension-gfm-autolink-literal';
import { gfmStrikethrough, gfmStrikethroughHtml } from 'micromark-extension-gfm-strikethrough';
import { gfmTable, gfmTableHtml } from 'micromark-extension-gfm-table';
import { gfmTaskListItem, gfmTaskListItemHtml } from 'micromark-extension-gfm-task-list-item';
import { capNesting } from './nestingCap';

const extensions = [gfmTable(), gfmTaskListItem(), gfmStrikethrough({ singleTilde: false }), gfmAutolinkLiteral()];
const htmlExtensions = [gfmTableHtml(), gfmTaskListItemHtml(), gfmStrikethroughHtml(), gfmAutolinkLiteralHtml()];

export function markdownToHtml(markdown: string): string {
  return micromark(capNesting(markdown), { allowDangerousHtml: true, extensions, htmlExtensions });
}

/**
 * The same converter with no extensions: what the CommonMark examples are run
 * against, there with every link address kept as the examples expect.
 */
export function commonMarkToHtml(markdown: string, options: { allowDangerousProtocol?: boolean } = {}): string {
  return micromark(markdown, { allowDangerousHtml: true, ...options });
}
