import { describe, expect, it } from 'vitest';
import type { Book, BookItem } from '../../model/types';
import { chapterProgress } from './chapterProgress';

const item = (id: string, body: string, extra: Partial<BookItem> = {}): BookItem => ({ id, kind: 'chapter', title: '', body, updated: 0, ...extra });

describe('chapter progress', () => {
  it('counts each numbered chapter with its scenes against its target, and leaves out parts, notes, copies and the trash', () => {
    const book: Book = {
      id: 'b',
      title: 'B',
      author: '',
      created: 0,
      activeId: 'c1',
      items: [
        item('p', '', { kind: 'part', title: 'I' }),
        item('c1', 'one two three four', { target: 8 }),
        item('s1', 'five six', { level: 2 }),
        item('n', 'a note of many words here', { title: '__note__' }),
        item('s2', 'seven eight', { level: 2 }),
        item('x', 'copy', { title: '__conflict__' }),
        item('t', 'trashed', { trashed: 5 }),
        item('c2', 'far beyond its target', { target: 2 }),
        item('c3', ''),
      ],
    };
    expect(chapterProgress(book).map((c) => [c.item.id, c.number, c.words, c.target, c.percent])).toEqual([
      ['c1', 1, 8, 8, 100],
      ['c2', 2, 4, 2, 100],
      ['c3', 3, 0, undefined, undefined],
    ]);
    expect(chapterProgress({ ...book, items: [item('c', 'one two three', { target: 4 })] })[0].percent).toBe(75);
  });
});
