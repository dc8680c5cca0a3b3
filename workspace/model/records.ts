// Small value-record tools: rebuild one record and the lists that hold it,
// share everything else.
import type { Book, BookItem, Workspace } from './types';

export function replaceBook(books: Book[], id: string, change: (book: Book) => Book): Book[] {
  const index = books.findIndex((b) => b.id === id);
  if (index < 0) return books;
  const next = change(books[index]);
  if (next === books[index]) return books;
  const copy = books.slice();
  copy[index] = next;
  return copy;
}

export function replaceItem(book: Book, id: string, change: (item: BookItem) => BookItem): Book {
  const index = book.items.findIndex((i) => i.id === id);
  if (index < 0) return book;
  const next = change(book.items[index]);
  if (next === book.items[index]) return book;
  const items = book.items.slice();
  items[index] = next;
  return { ...book, items };
}

/** Changes the open book only; nothing happens when no book is open. */
export function onActiveBook(ws: Workspace, change: (book: Book) => Book): Partial<Workspace> {
  if (ws.activeBookId === null) return {};
  const books = replaceBook(ws.books, ws.activeBookId, change);
  return books === ws.books ? {} : { books };
}

export function without<T extends object, K extends keyof T>(record: T, key: K): T {
  if (!(key in record)) return record;
  const copy = { ...record };
  delete copy[key];
  return copy;
}
