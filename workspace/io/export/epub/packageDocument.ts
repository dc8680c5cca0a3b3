// The package document: what the e-book is, what it holds and in which order it is read.
import type { Book } from '../../../model/types';
import type { ExportLanguage } from '../bookLanguage';
import { escapeXml } from '../xmlText';
import type { ChapterDocument } from './chapters';
import type { RemoteResource } from './containedMedia';
import type { CoverImage } from './cover';
import { XML_DECLARATION } from './frame';

/** UTC to the second, as the modification date is written. */
export const modifiedStamp = (time: Date) => time.toISOString().replace(/\.\d+Z$/, 'Z');

export function packageDocument(
  book: Book,
  language: ExportLanguage,
  chapters: readonly ChapterDocument[],
  cover: CoverImage | undefined,
  remote: readonly RemoteResource[],
  modified: Date,
): string {
  const properties = (c: ChapterDocument) => (c.properties.length ? ` properties="${c.properties.join(' ')}"` : '');
  const metadata =
    `<metadata xmlns:dc="http://purl.org/dc/elements/1.1/">` +
    `<dc:identifier id="id">urn:uuid:${escapeXml(book.id)}</dc:identifier>` +
    `<dc:title>${escapeXml(book.title)}</dc:title>` +
    `<dc:creator>${book.author.trim() ? escapeXml(book.author) : '—'}</dc:creator>` +
    `<dc:language>${language.tag}</dc:language>` +
    (cover ? '<meta name="cover" content="cover-image"/>' : '') +
    `<meta property="dcterms:modified">${modifiedStamp(modified)}</meta>` +
    `</metadata>`;
  const manifest =
    '<manifest>' +
    '<item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>' +
    '<item id="css" href="style.css" media-type="text/css"/>' +
    (cover
      ? `<item id="cover-image" href="cover.${cover.extension}" media-type="${cover.type}" properties="cover-image"/>` +
        '<item id="cover" href="cover.xhtml" media-type="application/xhtml+xml"/>'
      : '') +
    chapters.map((c) => `<item id="${c.id}" href="${c.file}" media-type="application/xhtml+xml"${properties(c)}/>`).join('') +
    remote.map((r, i) => `<item id="r${i + 1}" href="${escapeXml(r.href)}" media-type="${r.type}"/>`).join('') +
    '</manifest>';
  const spine =
    (language.rtl ? '<spine page-progression-direction="rtl">' : '<spine>') +
    (cover ? '<itemref idref="cover"/>' : '') +
    chapters.map((c) => `<itemref idref="${c.id}"/>`).join('') +
    '</spine>';
  return (
    XML_DECLARATION +
    `<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">${metadata}${manifest}${spine}</package>`
  );
}
