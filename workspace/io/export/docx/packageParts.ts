// The fixed parts of the Word package: content types, relationships and styles.

const DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>';
const RELATIONSHIPS = 'http://schemas.openxmlformats.org/package/2006/relationships';
const RELATIONSHIP_TYPES = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
export const WORD_NS = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';

export const CONTENT_TYPES =
  DECLARATION +
  '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
  '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
  '<Default Extension="xml" ContentType="application/xml"/>' +
  '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>' +
  '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>' +
  '</Types>';

export const PACKAGE_RELATIONSHIPS =
  DECLARATION +
  `<Relationships xmlns="${RELATIONSHIPS}"><Relationship Id="rId1" Type="${RELATIONSHIP_TYPES}/officeDocument" Target="word/document.xml"/></Relationships>`;

export const DOCUMENT_RELATIONSHIPS =
  DECLARATION + `<Relationships xmlns="${RELATIONSHIPS}"><Relationship Id="rId1" Type="${RELATIONSHIP_TYPES}/styles" Target="styles.xml"/></Relationships>`;

/** Sizes in half-points: 24, 18, 15 and 13 points. */
const HEADING_STYLES: [id: string, name: string, size: number][] = [
  ['Title', 'Title', 48],
  ['Heading1', 'heading 1', 36],
  ['Heading2', 'heading 2', 30],
  ['Heading3', 'heading 3', 26],
];

export const STYLES =
  DECLARATION +
  `<w:styles xmlns:w="${WORD_NS}">` +
  '<w:docDefaults>' +
  '<w:rPrDefault><w:rPr><w:rFonts w:ascii="Georgia" w:hAnsi="Georgia"/><w:sz w:val="24"/></w:rPr></w:rPrDefault>' +
  // 8 points after each paragraph, one and a half lines.
  '<w:pPrDefault><w:pPr><w:spacing w:after="160" w:line="360" w:lineRule="auto"/></w:pPr></w:pPrDefault>' +
  '</w:docDefaults>' +
  '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>' +
  HEADING_STYLES.map(
    ([id, name, size]) =>
      `<w:style w:type="paragraph" w:styleId="${id}"><w:name w:val="${name}"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/>` +
      `<w:rPr><w:b/><w:sz w:val="${size}"/></w:rPr></w:style>`,
  ).join('') +
  '</w:styles>';

/** A4 portrait with one-inch margins, in twentieths of a point. */
export const SECTION_PROPERTIES =
  '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>';

export function documentPart(paragraphs: string): string {
  return DECLARATION + `<w:document xmlns:w="${WORD_NS}"><w:body>${paragraphs}${SECTION_PROPERTIES}</w:body></w:document>`;
}
