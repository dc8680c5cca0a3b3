// A book, already narrowed to its export scope, as an EPUB 3 archive.
import type { MediaStore } from '../../../model/media';
import type { Book } from '../../../model/types';
import { utf8, writeArchive, type ArchiveEntry } from '../archive';
import { exportLanguage } from '../bookLanguage';
import { renderSection } from '../renderSection';
import { hasText, sectionList } from '../sections';
import { escapeXml } from '../xmlText';
import { htmlToXhtml } from '../xhtml';
import { chapterDocument, type ChapterDocument } from './chapters';
import { containMedia, type ChapterNeeds, type RemoteResource } from './containedMedia';
import { CONTAINER_XML, STYLE_SHEET } from './container';
import { coverImage, type ToJpeg } from './cover';
import { xhtmlDocument } from './frame';
import { navigationDocument } from './navigation';
import { packageDocument } from './packageDocument';

export interface EpubOptions {
  media: Pick<MediaStore, 'get'>;
  toJpeg?: ToJpeg;
  now?: () => Date;
}

export async function writeEpub(book: Book, { media, toJpeg, now = () => new Date() }: EpubOptions): Promise<Uint8Array> {
  const exportTime = now();
  const language = exportLanguage(book);
  const cover = await coverImage(book, media, toJpeg);
  const sections = sectionList(book).filter(hasText);
  // Readers refuse a book with nothing to read; a book without text shows its title.
  if (sections.length === 0) sections.push({ part: false, title: '', md: `# ${book.title}` });

  const entries: ArchiveEntry[] = [
    { name: 'mimetype', data: utf8('application/epub+zip'), stored: true },
    { name: 'META-INF/container.xml', data: utf8(CONTAINER_XML) },
    { name: 'OEBPS/style.css', data: utf8(STYLE_SHEET) },
  ];
  const chapters: ChapterDocument[] = [];
  const remote = new Map<string, RemoteResource>();
  for (const [index, section] of sections.entries()) {
    let needs: ChapterNeeds = { properties: [], remote: [] };
    const body = htmlToXhtml(await renderSection(section.md), (parsed) => (needs = containMedia(parsed)));
    for (const resource of needs.remote) remote.set(resource.href, resource);
    const properties = [...needs.properties, ...(needs.remote.length ? ['remote-resources'] : [])];
    const chapter = chapterDocument(section, index + 1, book.title, properties);
    entries.push({ name: `OEBPS/${chapter.file}`, data: utf8(xhtmlDocument(language, chapter.title, body)) });
    chapters.push(chapter);
  }
  if (cover) {
    const image = `<img src="cover.${cover.extension}" alt="${escapeXml(book.title)}" style="max-width:100%;height:auto"/>`;
    entries.push({ name: `OEBPS/cover.${cover.extension}`, data: cover.bytes });
    entries.push({ name: 'OEBPS/cover.xhtml', data: utf8(xhtmlDocument(language, book.title, `<div style="text-align:center">${image}</div>`)) });
  }
  entries.push({ name: 'OEBPS/nav.xhtml', data: utf8(navigationDocument(language, book.title, chapters)) });
  entries.push({ name: 'OEBPS/content.opf', data: utf8(packageDocument(book, language, chapters, cover, [...remote.values()], now())) });
  return writeArchive(entries, exportTime);
}
