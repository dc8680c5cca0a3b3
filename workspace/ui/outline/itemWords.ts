// Word counts of items, kept per item and brought up to date from the edited
// stretch alone: the outline and the status line count on every keystroke.
import { manuscriptItems, wordCount } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';
import { wordDelta } from '../../model/wordDelta';

const known = new Map<string, { body: string; words: number }>();

export function itemWords(item: BookItem): number {
  const last = known.get(item.id);
  if (last && last.body === item.body) return last.words;
  const words = last ? last.words + wordDelta(last.body, item.body) : wordCount(item.body);
  known.set(item.id, { body: item.body, words });
  return words;
}

export function bookWords(book: Book): number {
  let words = 0;
  for (const item of manuscriptItems(book)) words += itemWords(item);
  return words;
}
