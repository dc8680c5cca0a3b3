// A book, already narrowed to its export scope, as an EPUB 3 archive.
import type { MediaStore } from '../../../model/media';
import type { Book } from '../../../model/types';
import { utf8, writeArchive, type ArchiveEntry } from '../archive';
import { outputWords } from '../../../i18n/outputWords';
import { exportLanguage } from '../bookLanguage';
import { renderSection } from '../renderSection';
import { hasText, sectionList } from '../sections';
import { escapeXml } from '../xmlText';
import { bodyToXhtml, parseHtmlBody } from '../xhtml';
import { collectAnchors, emptyAnchors, resolveLinks } from './bookLinks';
import { chapterDocument, type ChapterDocument } from './chapters';
import { containMedia, type ChapterNeeds, type RemoteResource } from './containedMedia';
import { CONTAINER_XML, STYLE_SHEET } from './container';
import { coverImage, type ToJpeg } from './cover';
import { xhtmlDocument } from './frame';
import { navigationDocument } from './navigation';
import { packageDocument } from './packageDocument';
import { makeValidBody } from './validBody';

export interface EpubOptions {
  media: Pick<MediaStore, 'get'>;
  toJpeg?: ToJpeg;
  now?: () => Date;
}

export async function writeEpub(
  titled: Book,
  { media, toJpeg, now = () => new Date() }: EpubOptions,
): Promise<Uint8Array> {
  const language = exportLanguage(titled);
  // Readers refuse an e-book without a title; an untitled book gets one in its own language.
  const book = titled.title.trim() ? titled : { ...titled, title: outputWords(language.code).untitledBook };
  const exportTime = now();
  const cover = await coverImage(book, media, toJpeg);
  const sections = sectionList(book).filter(hasText);
  // Readers refuse a book with nothing to read; a book without text shows its title.
  if (sections.length === 0) sections.push({ part: false, title: '', md: `# ${book.title}` });

  const entries: ArchiveEntry[] = [
    { name: 'mimetype', data: utf8('application/epub+zip'), stored: true },
    { name: 'META-INF/container.xml', data: utf8(CONTAINER_XML) },
    { name: 'OEBPS/style.css', data: utf8(STYLE_SHEET) },
  ];
  // Every chapter is read before any is written: a link may lead to a heading
  // further on. Between the two passes a chapter is kept as text, not as a
  // document tree, so a long book does not hold every tree at once.
  const drafts: { chapter: ChapterDocument; html: string }[] = [];
  const anchors = emptyAnchors();
  for (const [index, section] of sections.entries()) {
    const body = parseHtmlBody(await renderSection(section.md));
    makeValidBody(body);
    const chapter = chapterDocument(section, index + 1, book.title);
    collectAnchors(body, chapter.file, anchors);
    drafts.push({ chapter, html: body.innerHTML });
  }
  const remote = new Map<string, RemoteResource>();
  const chapters = drafts.map(({ chapter: draft, html }) => {
    const body = parseHtmlBody(html);
    resolveLinks(body, draft.file, anchors);
    const needs: ChapterNeeds = containMedia(body);
    for (const resource of needs.remote) remote.set(resource.href, resource);
    const chapter = { ...draft, properties: [...needs.properties, ...(needs.remote.length ? ['remote-resources'] : [])] };
    entries.push({ name: `OEBPS/${chapter.file}`, data: utf8(xhtmlDocument(language, chapter.title, bodyToXhtml(body))) });
    return chapter;
  });
  if (cover) {
    const image = `<img src="cover.${cover.extension}" alt="${escapeXml(book.title)}" style="max-width:100%;height:auto"/>`;
    entries.push({ name: `OEBPS/cover.${cover.extension}`, data: cover.bytes });
    entries.push({ name: 'OEBPS/cover.xhtml', data: utf8(xhtmlDocument(language, book.title, `<div style="text-align:center">${image}</div>`)) });
  }
  entries.push({ name: 'OEBPS/nav.xhtml', data: utf8(navigationDocument(language, book.title, chapters)) });
  entries.push({ name: 'OEBPS/content.opf', data: utf8(packageDocument(book, language, chapters, cover, [...remote.values()], now())) });
  return writeArchive(entries, exportTime);
}
