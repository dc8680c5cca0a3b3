// An import result as a new book, opened at its first chapter, built whole so that adding it is one change.
import { isBookLanguage } from '../../i18n/languages';
import { newItem } from '../../model/helpers';
import { newBook } from '../../model/operations';
import type { Book, BookItem, Workspace } from '../../model/types';
import type { OutlineEntry } from './ownMarkdown';
import type { ImportResult } from './importFile';

function outlineItem(entry: OutlineEntry, now: number): BookItem {
  if (entry.kind === 'part') return newItem('part', entry.title, '', now);
  const item = newItem('chapter', '', entry.body, now);
  return entry.kind === 'scene' ? { ...item, level: 2 } : item;
}

export function importedBook(ws: Workspace, result: ImportResult, now: number = Date.now()): Book {
  const book = newBook(ws, undefined, now);
  const items = result.outline
    ? result.outline.map((entry) => outlineItem(entry, now))
    : result.chunks.map((chunk) => newItem('chapter', '', chunk, now));
  const first = items.find((item) => item.kind === 'chapter');
  const made: Book = { ...book, title: result.title, items, activeId: first?.id ?? book.activeId };
  if (result.author) made.author = result.author;
  if (result.lang && isBookLanguage(result.lang)) made.lang = result.lang;
  return made;
}
