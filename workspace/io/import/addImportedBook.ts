// Turning an import result into a new book on the shelf, opened at its first chapter.
import { newItem } from '../../model/helpers';
import { replaceBook } from '../../model/records';
import type { WorkspaceStore } from '../../model/store';
import type { ImportResult } from './importFile';

export function addImportedBook(store: WorkspaceStore, result: ImportResult, now: () => number = Date.now): string {
  const id = store.getState().addBook();
  store.patch((s) => ({
    books: replaceBook(s.books, id, (book) => {
      const items = result.chunks.map((chunk) => newItem('chapter', '', chunk, now()));
      return { ...book, title: result.title, items, activeId: items[0]?.id ?? book.activeId };
    }),
  }));
  return id;
}
