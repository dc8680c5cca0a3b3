// The parts of the Word package around the body: content types, relationships,
// settings, the footnotes part and the running head.

export const DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>';
const RELATIONSHIPS = 'http://schemas.openxmlformats.org/package/2006/relationships';
export const RELATIONSHIP_TYPES = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
export const WORD_NS = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
export const MATH_NS = 'http://schemas.openxmlformats.org/officeDocument/2006/math';

/** The namespaces every Word part of ours may use. */
export const NAMESPACES =
  `xmlns:w="${WORD_NS}" xmlns:r="${RELATIONSHIP_TYPES}" xmlns:m="${MATH_NS}" ` +
  'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" ' +
  'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" ' +
  'xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture"';

const WORD_TYPE = 'application/vnd.openxmlformats-officedocument.wordprocessingml';

export const PART_TYPES = {
  document: `${WORD_TYPE}.document.main+xml`,
  styles: `${WORD_TYPE}.styles+xml`,
  numbering: `${WORD_TYPE}.numbering+xml`,
  footnotes: `${WORD_TYPE}.footnotes+xml`,
  settings: `${WORD_TYPE}.settings+xml`,
  header: `${WORD_TYPE}.header+xml`,
} as const;

export const PICTURE_TYPES = { png: 'image/png', jpeg: 'image/jpeg', gif: 'image/gif' } as const;

export function contentTypes(overrides: [part: string, type: string][], pictures: (keyof typeof PICTURE_TYPES)[]): string {
  return (
    DECLARATION +
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
    '<Default Extension="xml" ContentType="application/xml"/>' +
    [...new Set(pictures)].map((ext) => `<Default Extension="${ext}" ContentType="${PICTURE_TYPES[ext]}"/>`).join('') +
    overrides.map(([part, type]) => `<Override PartName="/${part}" ContentType="${type}"/>`).join('') +
    '</Types>'
  );
}

export const PACKAGE_RELATIONSHIPS =
  DECLARATION +
  `<Relationships xmlns="${RELATIONSHIPS}"><Relationship Id="rId1" Type="${RELATIONSHIP_TYPES}/officeDocument" Target="word/document.xml"/></Relationships>`;

/** The document's relationships, numbered in the order they are asked for. */
export class Relationships {
  private readonly entries: string[] = [];
  private readonly known = new Map<string, string>();

  add(type: string, target: string, external = false): string {
    const key = `${type} ${external} ${target}`;
    const known = this.known.get(key);
    if (known) return known;
    const id = `rId${this.entries.length + 1}`;
    this.entries.push(
      `<Relationship Id="${id}" Type="${RELATIONSHIP_TYPES}/${type}" Target="${target}"${external ? ' TargetMode="External"' : ''}/>`,
    );
    this.known.set(key, id);
    return id;
  }

  xml(): string {
    return DECLARATION + `<Relationships xmlns="${RELATIONSHIPS}">${this.entries.join('')}</Relationships>`;
  }
}

export function settingsPart(languageTag: string, rtl: boolean): string {
  return (
    DECLARATION +
    `<w:settings xmlns:w="${WORD_NS}" xmlns:m="${MATH_NS}">` +
    '<w:defaultTabStop w:val="720"/>' +
    '<w:characterSpacingControl w:val="doNotCompress"/>' +
    '<w:footnotePr><w:footnote w:id="-1"/><w:footnote w:id="0"/></w:footnotePr>' +
    '<w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat>' +
    '<m:mathPr><m:mathFont m:val="Cambria Math"/><m:dispDef/><m:lMargin m:val="0"/><m:rMargin m:val="0"/><m:wrapIndent m:val="1440"/><m:intLim m:val="subSup"/><m:naryLim m:val="undOvr"/></m:mathPr>' +
    `<w:themeFontLang w:val="${rtl ? 'en-US' : languageTag}"${rtl ? ` w:bidi="${languageTag}"` : ''}/>` +
    '</w:settings>'
  );
}

/** The two separators Word draws above footnotes, then the notes. */
export function footnotesPart(notes: string): string {
  return (
    DECLARATION +
    `<w:footnotes ${NAMESPACES}>` +
    '<w:footnote w:type="separator" w:id="-1"><w:p><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr><w:r><w:separator/></w:r></w:p></w:footnote>' +
    '<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>' +
    notes +
    '</w:footnotes>'
  );
}

export function headerPart(paragraph: string): string {
  return DECLARATION + `<w:hdr ${NAMESPACES}>${paragraph}</w:hdr>`;
}

export function documentPart(body: string, sectionProperties: string): string {
  return DECLARATION + `<w:document ${NAMESPACES}><w:body>${body}${sectionProperties}</w:body></w:document>`;
}
