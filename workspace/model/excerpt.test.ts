import { describe, expect, it } from 'vitest';
import { newItem } from './helpers';
import type { Book, BookItem } from './types';
import { bookExcerpt, chapterCount } from './excerpt';

const chapter = (body: string, updated = 1, extra: Partial<BookItem> = {}): BookItem => ({ ...newItem('chapter', '', body, updated), ...extra });
const bookOf = (...items: BookItem[]): Book => ({ id: 'b', title: '', author: '', created: 0, items, activeId: items[0]?.id ?? '' });
const long = `${'word '.repeat(29)}end.`; // 149 characters and a full stop: 150

describe('the excerpt of a book', () => {
  it.each([
    ['the last sentence of the last prose line', [chapter('# T\n\nOne. Two! Three?  Four…\n')], 'Four…'],
    ['a long sentence cut to its last 108 characters', [chapter(`First. ${long}`)], `…${long.slice(-108)}`],
    ['a line without a sentence end, whole', [chapter('no end in sight here')], 'no end in sight here'],
    ['nothing from headings, quotes, lists and guides', [chapter('# H\n> q\n- l\n* s\n<!-- guide -->\n')], ''],
    ['nothing from a new template chapter', [chapter('# Call\n\n<!-- The wayfarer is shaken. -->\n\n')], ''],
    ['the newest chapter, the first among equals', [chapter('Old.', 5), chapter('New.', 9), chapter('Tie.', 9)], 'New.'],
    ['not from notes, trashed items or blank chapters', [
      chapter('Kept.', 1),
      chapter('Note.', 9, { title: '__note__' }),
      chapter('Gone.', 9, { trashed: 3 }),
      chapter('   ', 9),
    ], 'Kept.'],
    ['a punctuation mark without white space does not split', [chapter('Dr.Who arrives.')], 'Dr.Who arrives.'],
  ])('%s', (_name, items, excerpt) => {
    expect(bookExcerpt(bookOf(...items))).toBe(excerpt);
  });

  it('counts a novel of two chapters with three scenes each as two chapters and six scenes, notes left out', () => {
    const scene = () => chapter('', 1, { level: 2 });
    const book = bookOf(
      newItem('part', 'I'),
      chapter('# A'), scene(), scene(), scene(),
      chapter('# B'), scene(), scene(), scene(),
      chapter('# N', 1, { title: '__note__' }),
    );
    expect(chapterCount(book)).toEqual({ chapters: 2, scenes: 6 });
  });
});
