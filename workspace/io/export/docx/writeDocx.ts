// A book, already narrowed to its export scope, as a Word document: a title
// page, then every part and chapter from a new page, with real lists, quotes,
// footnotes, pictures and equations. Two presets: the richer "Word" look and
// the standard manuscript format editors and agents ask for.
import { bookWords } from '../../../model/helpers';
import type { Book } from '../../../model/types';
import { outputWords } from '../../../i18n/outputWords';
import { utf8, type ArchiveEntry } from '../archive';
import { exportLanguage } from '../bookLanguage';
import { writeArchiveNatively } from '../nativeArchive';
import { capNesting } from '../nestingCap';
import { hasText, sectionList } from '../sections';
import { BodyWriter, pictureAddresses, type DocumentParts } from './bodyWriter';
import { takeFootnotes } from './footnoteText';
import { FormulaTable, type Typeset } from './formulas';
import { Numbering } from './numbering';
import {
  contentTypes,
  documentPart,
  footnotesPart,
  headerPart,
  PACKAGE_RELATIONSHIPS,
  PART_TYPES,
  Relationships,
  settingsPart,
} from './packageParts';
import { loadPictures, type PictureSources } from './pictures';
import { PAGE, stylesPart, type DocxPreset } from './styles';
import { contactLines, roundedWords, runningHead, titlePage } from './titlePage';

export interface DocxOptions {
  preset?: DocxPreset;
  now?: Date;
  /** The length line of the manuscript's title page, given the rounded count; by default in the book's language ("about 80,000 words"). */
  lengthText?: (words: string) => string;
  /** The title of a book that has none, so the title page is never blank; by default in the book's language. */
  untitled?: string;
  pictures?: PictureSources;
  typeset?: Typeset;
}

export async function writeDocx(titled: Book, options: DocxOptions = {}): Promise<Uint8Array> {
  // Words the file writes itself (an untitled book's title, the manuscript's length) are in the book's language.
  const { code } = exportLanguage(titled);
  const own = outputWords(code);
  const { preset = 'standard', now = new Date(), untitled = own.untitledBook } = options;
  const { lengthText = (count: string) => own.length.replace('{words}', count) } = options;
  const book = titled.title.trim() ? titled : { ...titled, title: untitled };
  const { rtl, tag } = exportLanguage(book);
  const formulas = new FormulaTable(options.typeset);
  const sections = sectionList(book).filter(hasText);
  // Formulas are typeset and pictures fetched before anything is written; the rest does not wait.
  const held: string[] = [];
  for (const section of sections) held.push(await formulas.hold(section.md));
  const pictures = await loadPictures(held.flatMap(pictureAddresses), options.pictures);

  const relationships = new Relationships();
  relationships.add('styles', 'styles.xml');
  relationships.add('settings', 'settings.xml');
  relationships.add('numbering', 'numbering.xml');
  relationships.add('footnotes', 'footnotes.xml');
  const headerId = preset === 'manuscript' ? relationships.add('header', 'header1.xml') : '';
  const parts: DocumentParts = { rtl, preset, formulas, pictures, relationships, numbering: new Numbering(), media: [], footnotes: [] };

  const words = new Intl.NumberFormat(tag).format(roundedWords(bookWords(book)));
  const author = book.author.trim();
  const body = titlePage(preset, { title: book.title, author, contact: contactLines(book.contact, author), length: lengthText(words) }, rtl);
  const writer = new BodyWriter(parts);
  // With parts in the book, a chapter's own headings sit one level below the part's.
  const shift = sections.some((section) => section.part) ? 1 : 0;
  for (const [index, section] of sections.entries()) {
    const { text, notes } = takeFootnotes(held[index]);
    body.push(...writer.section(capNesting(text), notes, { part: section.part, shift }));
  }

  const sectionProperties =
    '<w:sectPr>' +
    (headerId ? `<w:headerReference w:type="default" r:id="${headerId}"/>` : '') +
    `<w:pgSz w:w="${PAGE.width}" w:h="${PAGE.height}"/>` +
    `<w:pgMar w:top="${PAGE.margin}" w:right="${PAGE.margin}" w:bottom="${PAGE.margin}" w:left="${PAGE.margin}" w:header="720" w:footer="720" w:gutter="0"/>` +
    (headerId ? '<w:titlePg/>' : '') +
    (rtl ? '<w:bidi/>' : '') +
    '</w:sectPr>';

  const overrides: [string, string][] = [
    ['word/document.xml', PART_TYPES.document],
    ['word/styles.xml', PART_TYPES.styles],
    ['word/settings.xml', PART_TYPES.settings],
    ['word/numbering.xml', PART_TYPES.numbering],
    ['word/footnotes.xml', PART_TYPES.footnotes],
    ...(headerId ? [['word/header1.xml', PART_TYPES.header] as [string, string]] : []),
  ];
  const entries: ArchiveEntry[] = [
    { name: '[Content_Types].xml', data: utf8(contentTypes(overrides, parts.media.map((m) => m.extension))) },
    { name: '_rels/.rels', data: utf8(PACKAGE_RELATIONSHIPS) },
    { name: 'word/document.xml', data: utf8(documentPart(body.join(''), sectionProperties)) },
    { name: 'word/_rels/document.xml.rels', data: utf8(relationships.xml()) },
    { name: 'word/styles.xml', data: utf8(stylesPart(preset, tag, rtl)) },
    { name: 'word/settings.xml', data: utf8(settingsPart(tag, rtl)) },
    { name: 'word/numbering.xml', data: utf8(parts.numbering.xml()) },
    { name: 'word/footnotes.xml', data: utf8(footnotesPart(parts.footnotes.join(''))) },
    ...(headerId ? [{ name: 'word/header1.xml', data: utf8(headerPart(runningHead(book.title, book.author, rtl))) }] : []),
    ...parts.media.map((m) => ({ name: m.name, data: m.data, stored: true })),
  ];
  return writeArchiveNatively(entries, now);
}
