// The HTML of one export section: formulas held back as placeholders, the Markdown
// converted, the result sanitized, and only then the typeset formulas put in.
import { prepareRichText } from '../../editor/media/richText';
import { markdownToHtml } from './markdownToHtml';
import { sanitizeHtml } from './sanitize';

export async function renderSection(markdown: string): Promise<string> {
  const rich = await prepareRichText(markdown);
  return rich.fill(sanitizeHtml(markdownToHtml(rich.text)));
}
