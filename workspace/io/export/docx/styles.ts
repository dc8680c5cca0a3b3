// The styles of the two presets, under Word's own names so that an editor's
// template takes over: body text is Normal, so one change restyles it all.
import { DECLARATION, WORD_NS } from './packageParts';

export type DocxPreset = 'standard' | 'manuscript';

/** A4 portrait with one-inch margins, in twentieths of a point. */
export const PAGE = { width: 11906, height: 16838, margin: 1440 };
export const TEXT_WIDTH = PAGE.width - 2 * PAGE.margin;
export const TEXT_HEIGHT = PAGE.height - 2 * PAGE.margin;

interface StyleSpec {
  id: string;
  name: string;
  type?: 'paragraph' | 'character' | 'table';
  basedOn?: string;
  next?: string;
  pPr?: string;
  rPr?: string;
  tblPr?: string;
}

function style({ id, name, type = 'paragraph', basedOn, next, pPr = '', rPr = '', tblPr = '' }: StyleSpec): string {
  return (
    `<w:style w:type="${type}"${id === 'Normal' || id === 'DefaultParagraphFont' ? ' w:default="1"' : ''} w:styleId="${id}">` +
    `<w:name w:val="${name}"/>` +
    (basedOn ? `<w:basedOn w:val="${basedOn}"/>` : '') +
    (next ? `<w:next w:val="${next}"/>` : '') +
    '<w:qFormat/>' +
    (pPr ? `<w:pPr>${pPr}</w:pPr>` : '') +
    (rPr ? `<w:rPr>${rPr}</w:rPr>` : '') +
    (tblPr ? `<w:tblPr>${tblPr}</w:tblPr>` : '') +
    '</w:style>'
  );
}

const size = (halfPoints: number) => `<w:sz w:val="${halfPoints}"/><w:szCs w:val="${halfPoints}"/>`;
const fonts = (face: string) => `<w:rFonts w:ascii="${face}" w:hAnsi="${face}" w:eastAsia="${face}" w:cs="${face}"/>`;

interface PresetLook {
  font: string;
  /** Paragraph spacing of body text: line in 240ths of a line, after in twentieths of a point. */
  line: number;
  after: number;
  /** First-line indent of body text, which the first paragraph after a heading or break does without. */
  indent: number;
  headings: [size: number, before: number, centred: boolean][];
  titleSize: number;
}

const LOOKS: Record<DocxPreset, PresetLook> = {
  standard: {
    font: 'Georgia',
    line: 360,
    after: 160,
    indent: 0,
    headings: [
      [36, 480, false],
      [30, 360, false],
      [26, 240, false],
      [24, 240, false],
      [24, 240, false],
      [24, 240, false],
    ],
    titleSize: 48,
  },
  // The standard manuscript: 12-point Times New Roman, double-spaced, indented,
  // chapter titles centred a third of the way down their first page.
  manuscript: {
    font: 'Times New Roman',
    line: 480,
    after: 0,
    indent: 720,
    headings: [
      [24, 2880, true],
      [24, 2880, true],
      [24, 480, true],
      [24, 0, false],
      [24, 0, false],
      [24, 0, false],
    ],
    titleSize: 24,
  },
};

export function stylesPart(preset: DocxPreset, languageTag: string, rtl: boolean): string {
  const look = LOOKS[preset];
  const language = rtl ? `<w:lang w:val="en-US" w:bidi="${languageTag}"/>` : `<w:lang w:val="${languageTag}"/>`;
  const single = '<w:spacing w:after="0" w:line="240" w:lineRule="auto"/>';
  const styles: StyleSpec[] = [
    {
      id: 'Normal',
      name: 'Normal',
      pPr: `<w:spacing w:after="${look.after}" w:line="${look.line}" w:lineRule="auto"/>${look.indent ? `<w:ind w:firstLine="${look.indent}"/>` : ''}`,
    },
    { id: 'DefaultParagraphFont', name: 'Default Paragraph Font', type: 'character' },
    { id: 'FirstParagraph', name: 'First Paragraph', basedOn: 'Normal', next: 'Normal', pPr: '<w:ind w:firstLine="0"/>' },
    {
      id: 'Title',
      name: 'Title',
      basedOn: 'Normal',
      next: 'Subtitle',
      pPr: `<w:keepNext/><w:spacing w:before="${preset === 'manuscript' ? 4320 : 2880}" w:after="240"/><w:ind w:firstLine="0"/><w:jc w:val="center"/>`,
      rPr: (preset === 'manuscript' ? '' : '<w:b/><w:bCs/>') + size(look.titleSize),
    },
    { id: 'Subtitle', name: 'Subtitle', basedOn: 'Normal', next: 'Normal', pPr: '<w:ind w:firstLine="0"/><w:jc w:val="center"/>', rPr: size(preset === 'manuscript' ? 24 : 28) },
    ...look.headings.map(([sz, before, centred], i): StyleSpec => ({
      id: `Heading${i + 1}`,
      name: `heading ${i + 1}`,
      basedOn: 'Normal',
      next: 'FirstParagraph',
      pPr: `<w:keepNext/><w:keepLines/><w:spacing w:before="${before}" w:after="${preset === 'manuscript' ? 480 : 160}"/><w:ind w:firstLine="0"/>${centred ? '<w:jc w:val="center"/>' : ''}<w:outlineLvl w:val="${i}"/>`,
      rPr: (preset === 'manuscript' && i > 1 ? '' : '<w:b/><w:bCs/>') + size(sz),
    })),
    { id: 'BlockText', name: 'Block Text', basedOn: 'Normal', next: 'Normal', pPr: '<w:ind w:left="720" w:right="720" w:firstLine="0"/>' },
    { id: 'ListParagraph', name: 'List Paragraph', basedOn: 'Normal', pPr: '<w:ind w:left="720" w:firstLine="0"/>' },
    { id: 'SceneBreak', name: 'Scene Break', basedOn: 'Normal', next: 'FirstParagraph', pPr: '<w:ind w:firstLine="0"/><w:jc w:val="center"/>' },
    { id: 'Caption', name: 'caption', basedOn: 'Normal', next: 'Normal', pPr: `<w:spacing w:before="60" w:after="240" w:line="240" w:lineRule="auto"/><w:ind w:firstLine="0"/><w:jc w:val="center"/>`, rPr: '<w:i/><w:iCs/>' + size(20) },
    { id: 'Figure', name: 'Figure', basedOn: 'Normal', next: 'Caption', pPr: `<w:keepNext/><w:ind w:firstLine="0"/><w:jc w:val="center"/>` },
    { id: 'SourceCode', name: 'Source Code', basedOn: 'Normal', pPr: `${single}<w:ind w:firstLine="0"/>`, rPr: fonts('Courier New') + size(20) },
    { id: 'FootnoteText', name: 'footnote text', basedOn: 'Normal', pPr: `${single}<w:ind w:firstLine="0"/>`, rPr: size(20) },
    { id: 'FootnoteReference', name: 'footnote reference', type: 'character', rPr: '<w:vertAlign w:val="superscript"/>' },
    { id: 'Hyperlink', name: 'Hyperlink', type: 'character', rPr: '<w:color w:val="0563C1"/><w:u w:val="single"/>' },
    { id: 'VerbatimChar', name: 'Verbatim Char', type: 'character', rPr: fonts('Courier New') },
    { id: 'ContactBlock', name: 'Contact Block', basedOn: 'Normal', pPr: `${single}<w:ind w:firstLine="0"/>` },
    { id: 'Header', name: 'header', basedOn: 'Normal', pPr: `${single}<w:ind w:firstLine="0"/><w:jc w:val="right"/>` },
    {
      id: 'TableGrid',
      name: 'Table Grid',
      type: 'table',
      pPr: `${single}<w:ind w:firstLine="0"/>`,
      tblPr:
        '<w:tblBorders><w:top w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:left w:val="single" w:sz="4" w:space="0" w:color="auto"/>' +
        '<w:bottom w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:right w:val="single" w:sz="4" w:space="0" w:color="auto"/>' +
        '<w:insideH w:val="single" w:sz="4" w:space="0" w:color="auto"/><w:insideV w:val="single" w:sz="4" w:space="0" w:color="auto"/></w:tblBorders>' +
        '<w:tblCellMar><w:left w:w="108" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar>',
    },
  ];
  return (
    DECLARATION +
    `<w:styles xmlns:w="${WORD_NS}">` +
    `<w:docDefaults><w:rPrDefault><w:rPr>${fonts(look.font)}${size(24)}${language}</w:rPr></w:rPrDefault>` +
    `<w:pPrDefault><w:pPr><w:spacing w:after="${look.after}" w:line="${look.line}" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>` +
    styles.map(style).join('') +
    '</w:styles>'
  );
}
