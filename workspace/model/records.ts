// Small value-record tools: rebuild one record and the lists that hold it,
// share everything else.
import type { Book, ShelfBook, Workspace } from './types';

export function replaceBook(books: ShelfBook[], id: string, change: (book: ShelfBook) => ShelfBook): ShelfBook[] {
  const index = books.findIndex((b) => b.id === id);
  if (index < 0) return books;
  const next = change(books[index]);
  if (next === books[index]) return books;
  const copy = books.slice();
  copy[index] = next;
  return copy;
}

/** Changes a book's texts: a book whose texts are still on disk is left as it is (load it first). */
export function replaceLoadedBook(books: ShelfBook[], id: string, change: (book: Book) => Book): ShelfBook[] {
  return replaceBook(books, id, (book) => (book.cold ? book : change(book)));
}

type Item<B extends { items: { id: string }[] }> = B['items'][number];

export function replaceItem<B extends { items: { id: string }[] }>(book: B, id: string, change: (item: NoInfer<Item<B>>) => NoInfer<Item<B>>): B {
  const index = book.items.findIndex((i) => i.id === id);
  if (index < 0) return book;
  const next = change(book.items[index]);
  if (next === book.items[index]) return book;
  const items = book.items.slice();
  items[index] = next;
  return { ...book, items };
}

/** Changes the open book only; nothing happens when no book is open. The open book always holds its texts. */
export function onActiveBook(ws: Workspace, change: (book: Book) => Book): Partial<Workspace> {
  if (ws.activeBookId === null) return {};
  const books = replaceLoadedBook(ws.books, ws.activeBookId, change);
  return books === ws.books ? {} : { books };
}


export function without<T extends object, K extends keyof T>(record: T, key: K): T {
  if (!(key in record)) return record;
  const copy = { ...record };
  delete copy[key];
  return copy;
}
