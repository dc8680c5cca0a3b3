// A book, already narrowed to its export scope, as a minimal Word document: a
// title, the author, and the manuscript as headings and paragraphs.
import type { Book } from '../../../model/types';
import { utf8, writeArchive } from '../archive';
import { exportLanguage } from '../bookLanguage';
import { sectionList } from '../sections';
import { CONTENT_TYPES, DOCUMENT_RELATIONSHIPS, PACKAGE_RELATIONSHIPS, STYLES, documentPart } from './packageParts';
import { sectionParagraphs, textParagraph } from './paragraphs';

export function writeDocx(book: Book, now: Date = new Date()): Uint8Array {
  const { rtl } = exportLanguage(book);
  const paragraphs = [
    textParagraph(book.title, { style: 'Title' }, rtl),
    ...(book.author ? [textParagraph(book.author, {}, rtl)] : []),
    ...sectionList(book).flatMap((section) => sectionParagraphs(section, rtl)),
  ];
  return writeArchive(
    [
      { name: '[Content_Types].xml', data: utf8(CONTENT_TYPES) },
      { name: '_rels/.rels', data: utf8(PACKAGE_RELATIONSHIPS) },
      { name: 'word/_rels/document.xml.rels', data: utf8(DOCUMENT_RELATIONSHIPS) },
      { name: 'word/styles.xml', data: utf8(STYLES) },
      { name: 'word/document.xml', data: utf8(documentPart(paragraphs.join(''))) },
    ],
    now,
  );
}
