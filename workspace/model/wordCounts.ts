// Word counts of items, kept per item and carried along by each edit: the outline
// and the status line count on every keystroke, and the edit's own delta is known.
import { manuscriptItems, wordCount } from './helpers';
import type { Book, BookItem } from './types';
import { wordDelta } from './wordDelta';

const known = new Map<string, { body: string; words: number }>();

export function itemWords(item: BookItem): number {
  const last = known.get(item.id);
  if (last && last.body === item.body) return last.words;
  const words = last ? last.words + wordDelta(last.body, item.body) : wordCount(item.body);
  known.set(item.id, { body: item.body, words });
  return words;
}

/** Moves a known count from one body to the next by the delta already worked out. */
export function carryWords(itemId: string, before: string, after: string, delta: number): void {
  const last = known.get(itemId);
  if (last && last.body === before) known.set(itemId, { body: after, words: last.words + delta });
}

export function bookWords(book: Book): number {
  let words = 0;
  for (const item of manuscriptItems(book)) words += itemWords(item);
  return words;
}
