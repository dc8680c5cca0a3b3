// The navigation document: the book's title and a list of its chapter documents.
import type { ExportLanguage } from '../bookLanguage';
import { escapeXml } from '../xmlText';
import type { ChapterDocument } from './chapters';
import { xhtmlDocument } from './frame';

export function navigationDocument(language: ExportLanguage, bookTitle: string, chapters: readonly ChapterDocument[]): string {
  const entries = chapters.map((c) => `<li><a href="${c.file}">${escapeXml(c.label)}</a></li>`).join('');
  return xhtmlDocument(language, bookTitle, `<nav epub:type="toc"><h1>${escapeXml(bookTitle)}</h1><ol>${entries}</ol></nav>`);
}
