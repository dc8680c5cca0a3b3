// A paragraph's text as runs: "**bold**" and "*italic*" marks read, nothing else.
// Bold and italic do not nest; whatever the marks do not pair stays as typed.
import { escapeXml } from '../xmlText';

const MARKED = /(\*\*[^*]+\*\*|\*[^*]+\*)/;

export interface Run {
  text: string;
  bold: boolean;
  italic: boolean;
}

export function splitRuns(text: string): Run[] {
  return text
    .split(MARKED)
    .filter((piece) => piece !== '')
    .map((piece) => {
      if (piece.length > 4 && piece.startsWith('**') && piece.endsWith('**')) return { text: piece.slice(2, -2), bold: true, italic: false };
      if (piece.length > 2 && piece.startsWith('*') && piece.endsWith('*')) return { text: piece.slice(1, -1), bold: false, italic: true };
      return { text: piece, bold: false, italic: false };
    });
}

export function runXml({ text, bold, italic }: Run, rtl: boolean): string {
  const properties =
    (bold ? '<w:b/>' : '') + (bold && rtl ? '<w:bCs/>' : '') + (italic ? '<w:i/>' : '') + (italic && rtl ? '<w:iCs/>' : '') + (rtl ? '<w:rtl/>' : '');
  return `<w:r>${properties ? `<w:rPr>${properties}</w:rPr>` : '<w:rPr/>'}<w:t xml:space="preserve">${escapeXml(text)}</w:t></w:r>`;
}

export function runsXml(text: string, rtl: boolean): string {
  return splitRuns(text)
    .map((run) => runXml(run, rtl))
    .join('');
}
