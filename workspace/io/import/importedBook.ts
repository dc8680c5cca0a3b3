// An import result as a new book, opened at its first chapter, built whole so that adding it is one change.
import { newItem } from '../../model/helpers';
import { newBook } from '../../model/operations';
import type { Book, Workspace } from '../../model/types';
import type { ImportResult } from './importFile';

export function importedBook(ws: Workspace, result: ImportResult, now: number = Date.now()): Book {
  const book = newBook(ws, undefined, now);
  const items = result.chunks.map((chunk) => newItem('chapter', '', chunk, now));
  return { ...book, title: result.title, items, activeId: items[0]?.id ?? book.activeId };
}
