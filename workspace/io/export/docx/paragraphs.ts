// The Markdown of the export sections read block by block into Word paragraphs.
import type { ExportSection } from '../sections';
import { SCENE_BREAK } from '../sections';
import { runXml, runsXml } from './runs';

interface ParagraphShape {
  style?: string;
  pageBreak?: boolean;
  indent?: boolean;
  centre?: boolean;
}

export function paragraphXml(runs: string, shape: ParagraphShape, rtl: boolean): string {
  const properties =
    (shape.style ? `<w:pStyle w:val="${shape.style}"/>` : '') +
    (shape.pageBreak ? '<w:pageBreakBefore/>' : '') +
    (rtl ? '<w:bidi/>' : '') +
    (shape.indent ? '<w:ind w:left="720"/>' : '') +
    (shape.centre ? '<w:jc w:val="center"/>' : '');
  return `<w:p>${properties ? `<w:pPr>${properties}</w:pPr>` : '<w:pPr/>'}${runs}</w:p>`;
}

const HEADING = /^(#{1,3})\s+(.*)$/;

/** A paragraph whose text is read for bold and italic marks. */
export const textParagraph = (text: string, shape: ParagraphShape, rtl: boolean) => paragraphXml(runsXml(text, rtl), shape, rtl);

function blockParagraphs(block: string, part: boolean, rtl: boolean): string[] {
  const lines = block.split('\n');
  const heading = HEADING.exec(lines[0]);
  if (heading) {
    const level = heading[1].length;
    const title = textParagraph(heading[2], { style: `Heading${level}`, pageBreak: part || level === 1 }, rtl);
    // Lines written straight under a heading are kept as a block of their own.
    return [title, ...blockParagraphs(lines.slice(1).join('\n'), false, rtl)];
  }
  // The scene break between folded scenes, set apart rather than read as emphasis marks.
  if (block.trim() === SCENE_BREAK) {
    return [paragraphXml(runXml({ text: SCENE_BREAK, bold: false, italic: false }, rtl), { centre: true }, rtl)];
  }
  if (lines[0].startsWith('>')) {
    return [textParagraph(lines.map((line) => line.replace(/^>\s?/u, '')).join(' '), { indent: true }, rtl)];
  }
  if (/\S/u.test(block)) return [textParagraph(lines.join(' '), {}, rtl)];
  return [];
}

export function sectionParagraphs(section: ExportSection, rtl: boolean): string[] {
  return section.md.split(/\n{2,}/).flatMap((block) => blockParagraphs(block, section.part, rtl));
}
