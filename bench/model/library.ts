// Synthetic libraries of three sizes for the model benchmarks.
import { defaultWorkspace } from '../../workspace/model/defaults';
import { historyOfList } from '../../workspace/model/history';
import type { Book, BookItem, LoadedWorkspace } from '../../workspace/model/types';

const WORDS = 'the quiet river carried her letters past the mill and into the town where nobody waited'.split(' ');

function prose(words: number, seed: number): string {
  const out: string[] = [];
  for (let i = 0; i < words; i++) {
    out.push(WORDS[(i * 7 + seed) % WORDS.length]);
    if (i % 120 === 119) out.push('\n\n');
  }
  return out.join(' ');
}

function chapter(n: number, words: number, versions: number): BookItem {
  const body = `# Chapter ${n}\n\n${prose(words, n)}`;
  return {
    id: crypto.randomUUID(),
    kind: 'chapter',
    title: '',
    body,
    updated: 0,
    history: historyOfList(Array.from({ length: versions }, (_, v) => ({ t: 1000 - v, body: body.slice(0, body.length - v * 10) }))),
  };
}

function book(chapters: number, words: number, versions: number): Book {
  const items = Array.from({ length: chapters }, (_, n) => chapter(n + 1, words, versions));
  return { id: crypto.randomUUID(), title: 'Book', author: '', created: 0, items, activeId: items[0].id };
}

export const SIZES = {
  'one book, 20 chapters': { books: 1, chapters: 20, words: 2000, versions: 0 },
  'typical, 5 books': { books: 5, chapters: 20, words: 2000, versions: 3 },
  'large, 20 books x 40 ch x 2000 words x 10 versions': { books: 20, chapters: 40, words: 2000, versions: 10 },
} as const;

export function library(size: keyof typeof SIZES): LoadedWorkspace {
  const s = SIZES[size];
  const books = Array.from({ length: s.books }, () => book(s.chapters, s.words, s.versions));
  return { ...defaultWorkspace(), books, activeBookId: books[0].id };
}
