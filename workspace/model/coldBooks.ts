// Books whose chapter texts stay on disk until something needs them. A cold
// book keeps every item's head and the word counts stored beside its texts;
// warming it lays the texts read from storage into the heads it has now, so
// a rename or a move made while it was cold stays.
import { without } from './records';
import type { Book, ColdBook } from './types';
import { knowWords } from './wordCounts';

/** The book with the texts read for it; an item whose text was not stored reads as empty, as it does at start-up. */
export function warmBook(book: ColdBook, texts: ReadonlyMap<string, string>): Book {
  const { cold: _cold, words, excerpt: _excerpt, ...rest } = book;
  const items = book.items.map((item) => {
    const body = texts.get(item.id) ?? '';
    const counted = words[item.id];
    if (counted !== undefined && texts.has(item.id)) knowWords(item.id, body, counted);
    return { ...item, body };
  });
  return { ...rest, items };
}

/** The book as the shelf keeps it while its texts stay on disk. */
export function coldBook(book: Book, words: Record<string, number>, excerpt?: string): ColdBook {
  const items = book.items.map((item) => without(item, 'body'));
  return excerpt === undefined ? { ...book, cold: true, items, words } : { ...book, cold: true, items, words, excerpt };
}
