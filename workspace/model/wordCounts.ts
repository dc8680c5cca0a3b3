// Word counts of items, kept per item and carried along by each edit: the outline
// and the status line count on every keystroke, and the edit's own delta is known.
// Counts are also stored beside the library (`storedWords`), so a start-up shows
// the shelf's counts without counting every chapter again.
import { manuscriptItems, wordCount } from './helpers';
import type { Book, BookItem, ShelfBook } from './types';
import { wordDelta } from './wordDelta';

const known = new Map<string, { body: string; words: number }>();

export function itemWords(item: BookItem): number {
  const last = known.get(item.id);
  if (last && last.body === item.body) return last.words;
  const words = last ? last.words + wordDelta(last.body, item.body) : wordCount(item.body);
  known.set(item.id, { body: item.body, words });
  return words;
}

/** A count already known for a text, such as the one stored beside it. */
export function knowWords(itemId: string, body: string, words: number): void {
  if (known.get(itemId)?.body !== body) known.set(itemId, { body, words });
}

/** Moves a known count from one body to the next by the delta already worked out. */
export function carryWords(itemId: string, before: string, after: string, delta: number): void {
  const last = known.get(itemId);
  if (last && last.body === before) known.set(itemId, { body: after, words: last.words + delta });
}

/** A book's words; a book whose texts are still on disk counts with the counts stored beside them. */
export function bookWords(book: ShelfBook): number {
  let words = 0;
  if (book.cold) for (const item of manuscriptItems(book)) words += book.words[item.id] ?? 0;
  else for (const item of manuscriptItems(book)) words += itemWords(item);
  return words;
}

/**
 * Names the way words are counted. Stored counts taken under another rule are
 * not used: raise it whenever what counts as a word changes.
 */
export const WORD_RULE = 1;

/** The counts stored with a library: by book id, then item id, each of the body stored with it. */
export interface StoredWords {
  rule: number;
  books: Record<string, Record<string, number>>;
}

// A book's counts depend only on its record, so they are gathered once per record.
const bookCounts = new WeakMap<Book, Record<string, number>>();

function countsOf(book: ShelfBook): Record<string, number> {
  if (book.cold) return book.words;
  let counts = bookCounts.get(book);
  if (!counts) {
    counts = {};
    for (const item of book.items) if (item.body !== '') counts[item.id] = itemWords(item);
    bookCounts.set(book, counts);
  }
  return counts;
}

export function storedWords(books: readonly ShelfBook[]): StoredWords {
  return { rule: WORD_RULE, books: Object.fromEntries(books.map((book) => [book.id, countsOf(book)])) };
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** The stored counts of one book's items that are whole numbers, for a book whose texts stay on disk. */
export function storedBookWords(stored: unknown, bookId: string): Record<string, number> | null {
  if (!isRecord(stored) || stored.rule !== WORD_RULE || !isRecord(stored.books)) return null;
  const counts = stored.books[bookId];
  if (!isRecord(counts)) return null;
  const out: Record<string, number> = {};
  for (const [id, words] of Object.entries(counts)) if (typeof words === 'number' && Number.isInteger(words) && words >= 0) out[id] = words;
  return out;
}

/**
 * Takes the stored counts of the bodies that were read with them, so the first
 * draw needs no count. `readWith` says whether an item's body is the one stored
 * beside the counts (a missing body is not, and keeps its count out).
 */
export function takeStoredWords(stored: unknown, books: readonly Book[], readWith: (book: Book, item: BookItem) => boolean): void {
  if (!isRecord(stored) || stored.rule !== WORD_RULE || !isRecord(stored.books)) return;
  for (const book of books) {
    const counts = stored.books[book.id];
    if (!isRecord(counts)) continue;
    for (const item of book.items) {
      const words = counts[item.id];
      if (typeof words !== 'number' || !Number.isInteger(words) || words < 0 || !readWith(book, item)) continue;
      if (known.get(item.id)?.body !== item.body) known.set(item.id, { body: item.body, words });
    }
  }
}
