// A structural check of a Word package, for the tests: every part well-formed
// and typed, every relationship leading to a part that exists, every id that
// must be unique unique, every reference to a style, list, footnote or
// relationship answered, and the properties of paragraphs, runs and the page
// in the order the schema fixes, which strict readers insist on.
import { strFromU8, unzipSync } from 'fflate';

const W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
const R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const CT = 'http://schemas.openxmlformats.org/package/2006/content-types';
const PR = 'http://schemas.openxmlformats.org/package/2006/relationships';
const WP = 'http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing';

/** The schema's sequences, for the elements we write. */
const ORDER: Record<string, string[]> = {
  pPr: ['pStyle', 'keepNext', 'keepLines', 'pageBreakBefore', 'framePr', 'widowControl', 'numPr', 'suppressLineNumbers', 'pBdr', 'shd', 'tabs', 'suppressAutoHyphens', 'kinsoku', 'wordWrap', 'overflowPunct', 'topLinePunct', 'autoSpaceDE', 'autoSpaceDN', 'bidi', 'adjustRightInd', 'snapToGrid', 'spacing', 'ind', 'contextualSpacing', 'mirrorIndents', 'suppressOverlap', 'jc', 'textDirection', 'textAlignment', 'textboxTightWrap', 'outlineLvl', 'divId', 'cnfStyle', 'rPr', 'sectPr', 'pPrChange'],
  rPr: ['rStyle', 'rFonts', 'b', 'bCs', 'i', 'iCs', 'caps', 'smallCaps', 'strike', 'dstrike', 'outline', 'shadow', 'emboss', 'imprint', 'noProof', 'snapToGrid', 'vanish', 'webHidden', 'color', 'spacing', 'w', 'kern', 'position', 'sz', 'szCs', 'highlight', 'u', 'effect', 'bdr', 'shd', 'fitText', 'vertAlign', 'rtl', 'cs', 'em', 'lang', 'eastAsianLayout', 'specVanish', 'oMath'],
  sectPr: ['headerReference', 'footerReference', 'footnotePr', 'endnotePr', 'type', 'pgSz', 'pgMar', 'paperSrc', 'pgBorders', 'lnNumType', 'pgNumType', 'cols', 'formProt', 'vAlign', 'noEndnote', 'titlePg', 'textDirection', 'bidi', 'rtlGutter', 'docGrid', 'printerSettings', 'sectPrChange'],
  style: ['name', 'aliases', 'basedOn', 'next', 'link', 'autoRedefine', 'hidden', 'uiPriority', 'semiHidden', 'unhideWhenUsed', 'qFormat', 'locked', 'personal', 'personalCompose', 'personalReply', 'rsid', 'pPr', 'rPr', 'tblPr', 'trPr', 'tcPr', 'tblStylePr'],
  lvl: ['start', 'numFmt', 'lvlRestart', 'pStyle', 'isLgl', 'suff', 'lvlText', 'lvlPicBulletId', 'legacy', 'lvlJc', 'pPr', 'rPr'],
  settings: ['writeProtection', 'view', 'zoom', 'removePersonalInformation', 'removeDateAndTime', 'doNotDisplayPageBoundaries', 'displayBackgroundShape', 'printPostScriptOverText', 'printFractionalCharacterWidth', 'printFormsData', 'embedTrueTypeFonts', 'embedSystemFonts', 'saveSubsetFonts', 'saveFormsData', 'mirrorMargins', 'alignBordersAndEdges', 'bordersDoNotSurroundHeader', 'bordersDoNotSurroundFooter', 'gutterAtTop', 'hideSpellingErrors', 'hideGrammaticalErrors', 'activeWritingStyle', 'proofState', 'formsDesign', 'attachedTemplate', 'linkStyles', 'stylePaneFormatFilter', 'stylePaneSortMethod', 'documentType', 'mailMerge', 'revisionView', 'trackRevisions', 'doNotTrackMoves', 'doNotTrackFormatting', 'documentProtection', 'autoFormatOverride', 'styleLockTheme', 'styleLockQFSet', 'defaultTabStop', 'autoHyphenation', 'consecutiveHyphenLimit', 'hyphenationZone', 'doNotHyphenateCaps', 'showEnvelope', 'summaryLength', 'clickAndTypeStyle', 'defaultTableStyle', 'evenAndOddHeaders', 'bookFoldRevPrinting', 'bookFoldPrinting', 'bookFoldPrintingSheets', 'drawingGridHorizontalSpacing', 'drawingGridVerticalSpacing', 'displayHorizontalDrawingGridEvery', 'displayVerticalDrawingGridEvery', 'doNotUseMarginsForDrawingGridOrigin', 'drawingGridHorizontalOrigin', 'drawingGridVerticalOrigin', 'doNotShadeFormData', 'noPunctuationKerning', 'characterSpacingControl', 'printTwoOnOne', 'strictFirstAndLastChars', 'noLineBreaksAfter', 'noLineBreaksBefore', 'savePreviewPicture', 'doNotValidateAgainstSchema', 'saveInvalidXml', 'ignoreMixedContent', 'alwaysShowPlaceholderText', 'doNotDemarcateInvalidXml', 'saveXmlDataOnly', 'useXSLTWhenSaving', 'saveThroughXslt', 'showXMLTags', 'alwaysMergeEmptyNamespace', 'updateFields', 'hdrShapeDefaults', 'footnotePr', 'endnotePr', 'compat', 'docVars', 'rsids', 'mathPr', 'attachedSchema', 'themeFontLang'],
};

function parse(name: string, text: string, problems: string[]): Document | null {
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  if (doc.getElementsByTagName('parsererror').length > 0) {
    problems.push(`${name}: not well-formed`);
    return null;
  }
  return doc;
}

const all = (doc: Document, ns: string, local: string) => Array.from(doc.getElementsByTagNameNS(ns, local));
const attr = (el: Element, ns: string | null, local: string) => (ns ? el.getAttributeNS(ns, local) : el.getAttribute(local)) ?? '';

function duplicates(values: string[]): string[] {
  const seen = new Set<string>();
  return [...new Set(values.filter((v) => (seen.has(v) ? true : (seen.add(v), false))))];
}

function checkOrder(name: string, doc: Document, problems: string[]): void {
  for (const [parent, order] of Object.entries(ORDER)) {
    for (const element of all(doc, W, parent)) {
      let last = -1;
      for (const child of Array.from(element.children)) {
        if (child.namespaceURI !== W) continue;
        const at = order.indexOf(child.localName);
        if (at < 0) problems.push(`${name}: w:${child.localName} is not allowed in w:${parent}`);
        else if (at < last) problems.push(`${name}: w:${child.localName} out of order in w:${parent}`);
        else last = at;
      }
    }
  }
}

/** The problems found; an empty list for a sound package. */
export function checkDocxPackage(bytes: Uint8Array): string[] {
  const problems: string[] = [];
  const files = unzipSync(bytes);
  const names = Object.keys(files);
  const docs = new Map<string, Document>();
  for (const name of names) {
    if (!/\.(xml|rels)$/.test(name)) continue;
    const doc = parse(name, strFromU8(files[name]), problems);
    if (doc) docs.set(name, doc);
  }
  const types = docs.get('[Content_Types].xml');
  if (!types) return [...problems, 'no content types'];
  const defaults = new Set(all(types, CT, 'Default').map((d) => d.getAttribute('Extension')!.toLowerCase()));
  const overrides = new Set(all(types, CT, 'Override').map((o) => o.getAttribute('PartName')!));
  for (const name of names) {
    if (name === '[Content_Types].xml') continue;
    const extension = name.split('.').pop()!.toLowerCase();
    if (!overrides.has(`/${name}`) && !defaults.has(extension)) problems.push(`${name}: no content type`);
  }
  for (const part of overrides) if (!files[part.slice(1)]) problems.push(`${part}: typed but missing`);

  for (const [name, doc] of docs) {
    if (!name.endsWith('.rels')) continue;
    // "_rels/.rels" belongs to the package, "word/_rels/document.xml.rels" to "word/document.xml".
    const source = name.replace(/(^|\/)_rels\/([^/]*)\.rels$/, '$1$2');
    const folder = source.includes('/') ? source.slice(0, source.lastIndexOf('/') + 1) : '';
    const relationships = all(doc, PR, 'Relationship');
    const ids = relationships.map((r) => r.getAttribute('Id')!);
    for (const id of duplicates(ids)) problems.push(`${name}: relationship id ${id} twice`);
    for (const relationship of relationships) {
      if (relationship.getAttribute('TargetMode') === 'External') continue;
      const target = folder + relationship.getAttribute('Target');
      if (!files[target]) problems.push(`${name}: target ${target} missing`);
    }
    const sourceDoc = docs.get(source);
    if (!sourceDoc) continue;
    const used = Array.from(sourceDoc.getElementsByTagName('*')).flatMap((el) =>
      Array.from(el.attributes)
        .filter((a) => a.namespaceURI === R)
        .map((a) => a.value),
    );
    for (const id of used) if (!ids.includes(id)) problems.push(`${source}: relationship ${id} unknown`);
  }

  const styles = docs.get('word/styles.xml');
  const styleIds = styles ? all(styles, W, 'style').map((s) => attr(s, W, 'styleId')) : [];
  for (const id of duplicates(styleIds)) problems.push(`styles: ${id} twice`);
  const numbering = docs.get('word/numbering.xml');
  const numIds = numbering ? all(numbering, W, 'num').map((n) => attr(n, W, 'numId')) : [];
  const abstractIds = numbering ? all(numbering, W, 'abstractNum').map((n) => attr(n, W, 'abstractNumId')) : [];
  for (const id of [...duplicates(numIds), ...duplicates(abstractIds)]) problems.push(`numbering: ${id} twice`);
  if (numbering) {
    for (const ref of all(numbering, W, 'abstractNumId')) if (!abstractIds.includes(attr(ref, W, 'val'))) problems.push('numbering: unknown definition');
  }
  const footnotes = docs.get('word/footnotes.xml');
  const noteIds = footnotes ? all(footnotes, W, 'footnote').map((n) => attr(n, W, 'id')) : [];
  for (const id of duplicates(noteIds)) problems.push(`footnotes: ${id} twice`);

  const drawingIds: string[] = [];
  for (const [name, doc] of docs) {
    if (!name.startsWith('word/') || name.endsWith('.rels')) continue;
    checkOrder(name, doc, problems);
    for (const ref of [...all(doc, W, 'pStyle'), ...all(doc, W, 'rStyle'), ...all(doc, W, 'tblStyle')]) {
      if (!styleIds.includes(attr(ref, W, 'val'))) problems.push(`${name}: style ${attr(ref, W, 'val')} unknown`);
    }
    for (const ref of all(doc, W, 'numId')) if (!numIds.includes(attr(ref, W, 'val'))) problems.push(`${name}: list ${attr(ref, W, 'val')} unknown`);
    for (const ref of all(doc, W, 'footnoteReference')) {
      if (!noteIds.includes(attr(ref, W, 'id'))) problems.push(`${name}: footnote ${attr(ref, W, 'id')} unknown`);
    }
    drawingIds.push(...all(doc, WP, 'docPr').map((d) => d.getAttribute('id')!));
    for (const p of all(doc, W, 'p')) if (p.parentElement?.localName === 'p') problems.push(`${name}: paragraph inside a paragraph`);
    for (const cell of all(doc, W, 'tc')) if (!Array.from(cell.children).some((c) => c.localName === 'p')) problems.push(`${name}: table cell without a paragraph`);
  }
  for (const id of duplicates(drawingIds)) problems.push(`drawing id ${id} twice`);
  return problems;
}
