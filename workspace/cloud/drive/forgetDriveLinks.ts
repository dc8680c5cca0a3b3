// Drops every tie between the library and Drive files, as one change. The next
// pass finds the folders and files again by their app properties.
import { without } from '../../model/records';
import type { ShelfBook, Workspace } from '../../model/types';

function forgetBook<B extends ShelfBook>(book: B): B {
  const items = book.items.some((i) => i.drive) ? book.items.map((i) => without(i, 'drive')) : book.items;
  return book.drive || items !== book.items ? { ...without(book, 'drive'), items } : book;
}

export function forgetDriveLinks(ws: Pick<Workspace, 'books' | 'driveTrash'>): Pick<Workspace, 'books' | 'driveTrash'> {
  return { driveTrash: [], books: ws.books.map(forgetBook) };
}
