// The line a book card quotes: the last sentence of the most recently edited prose.
import { manuscriptItems, stripGuides } from './helpers';
import type { Book, ShelfBook } from './types';

const MAX_LENGTH = 110;
const KEPT_TAIL = 108;
const NOT_PROSE = /^[#>\-*]/u;

// A line depends only on the book record, so it is found once per record.
const quoted = new WeakMap<Book, string>();

export function bookExcerpt(book: ShelfBook): string {
  // A book whose texts are still on disk quotes the line stored with the library.
  if (book.cold) return book.excerpt ?? '';
  let line = quoted.get(book);
  if (line === undefined) quoted.set(book, (line = excerptOf(book)));
  return line;
}

function excerptOf(book: Book): string {
  let newest: Book['items'][number] | undefined;
  for (const item of manuscriptItems(book)) {
    if (item.kind !== 'chapter' || !/\S/u.test(item.body)) continue;
    if (!newest || item.updated > newest.updated) newest = item;
  }
  if (!newest) return '';
  const lines = stripGuides(newest.body)
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l !== '' && !NOT_PROSE.test(l));
  const last = lines[lines.length - 1];
  if (!last) return '';
  const sentences = last.split(/(?<=[.!?…])\s+/u).filter((s) => s !== '');
  const sentence = sentences[sentences.length - 1] ?? '';
  return sentence.length > MAX_LENGTH ? `…${sentence.slice(-KEPT_TAIL)}` : sentence;
}

/** The card's counts: chapters (conflict copies among them) and, apart, scenes. */
export function chapterCount(book: ShelfBook): { chapters: number; scenes: number } {
  let chapters = 0;
  let scenes = 0;
  for (const item of manuscriptItems(book)) {
    if (item.kind !== 'chapter') continue;
    if (item.level === 2) scenes++;
    else chapters++;
  }
  return { chapters, scenes };
}
