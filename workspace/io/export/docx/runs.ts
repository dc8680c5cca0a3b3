// Runs and paragraphs as WordprocessingML, their properties in the order the
// schema fixes.
import { escapeXml } from '../xmlText';

export interface Marks {
  bold?: boolean;
  italic?: boolean;
  strike?: boolean;
  code?: boolean;
  link?: boolean;
}

export function runProperties(marks: Marks, rtl: boolean): string {
  const style = marks.link ? 'Hyperlink' : marks.code ? 'VerbatimChar' : '';
  const properties =
    (style ? `<w:rStyle w:val="${style}"/>` : '') +
    (marks.bold ? (rtl ? '<w:b/><w:bCs/>' : '<w:b/>') : '') +
    (marks.italic ? (rtl ? '<w:i/><w:iCs/>' : '<w:i/>') : '') +
    (marks.strike ? '<w:strike/>' : '') +
    (rtl ? '<w:rtl/>' : '');
  return properties ? `<w:rPr>${properties}</w:rPr>` : '<w:rPr/>';
}

export function textRun(text: string, marks: Marks, rtl: boolean): string {
  if (text === '') return '';
  return `<w:r>${runProperties(marks, rtl)}<w:t xml:space="preserve">${escapeXml(text)}</w:t></w:r>`;
}

export const BREAK_RUN = '<w:r><w:br/></w:r>';

export interface ParagraphShape {
  style?: string;
  keepNext?: boolean;
  pageBreak?: boolean;
  list?: { id: number; level: number };
  /** Left indent in twentieths of a point, for later paragraphs of a list item. */
  indent?: number;
  centre?: boolean;
  /** A right-aligned tab stop at this position. */
  rightTab?: number;
}

export function paragraphXml(content: string, shape: ParagraphShape, rtl: boolean): string {
  const properties =
    (shape.style ? `<w:pStyle w:val="${shape.style}"/>` : '') +
    (shape.keepNext ? '<w:keepNext/>' : '') +
    (shape.pageBreak ? '<w:pageBreakBefore/>' : '') +
    (shape.list ? `<w:numPr><w:ilvl w:val="${shape.list.level}"/><w:numId w:val="${shape.list.id}"/></w:numPr>` : '') +
    (shape.rightTab ? `<w:tabs><w:tab w:val="right" w:pos="${shape.rightTab}"/></w:tabs>` : '') +
    (rtl ? '<w:bidi/>' : '') +
    (shape.indent ? `<w:ind w:left="${shape.indent}" w:firstLine="0"/>` : '') +
    (shape.centre ? '<w:jc w:val="center"/>' : '');
  return `<w:p>${properties ? `<w:pPr>${properties}</w:pPr>` : '<w:pPr/>'}${content}</w:p>`;
}
