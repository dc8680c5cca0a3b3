// Settling a book-details or order conflict that the server sync found.
import type { Book } from '../../model/types';
import { without } from '../../model/records';

/** The writer's own version goes back into the book, and the next sync sends it. */
export function applyMine(book: Book): Book {
  const conflict = book.syncConflict;
  if (!conflict) return book;
  let next: Book = without(book, 'syncConflict');
  if (conflict.meta) {
    const { title, author, contact, genre, lang } = conflict.meta;
    next = { ...next, title, author };
    if (contact !== undefined) next = contact ? { ...next, contact } : without(next, 'contact');
    next = genre === undefined ? without(next, 'genre') : { ...next, genre };
    next = lang === undefined ? without(next, 'lang') : { ...next, lang };
  }
  if (conflict.order) {
    const place = new Map(conflict.order.map((id, index) => [id, index]));
    const rank = (id: string) => place.get(id) ?? Number.MAX_SAFE_INTEGER;
    // A stable sort keeps items missing from the list in their relative order, after the rest.
    next = { ...next, items: [...next.items].sort((a, b) => rank(a.id) - rank(b.id)) };
  }
  return { ...next, metaDirty: conflict.meta !== undefined, orderDirty: conflict.order !== undefined };
}

/** The other device's version, already in the book, stays. */
export function keepTheirs(book: Book): Book {
  return without(book, 'syncConflict');
}
