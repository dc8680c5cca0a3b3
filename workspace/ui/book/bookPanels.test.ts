import { describe, expect, it } from 'vitest';
import { newItem } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';
import { neighbours } from './chapterNav';
import { goalPercent, parseGoal, readingMinutes, versionPreview } from './goal';
import { applyMine, keepTheirs } from './resolveConflict';

const item = (title: string, body: string, extra: Partial<BookItem> = {}): BookItem => ({ ...newItem('chapter', title, body), ...extra });

describe('chapter navigation', () => {
  const chapter = item('', '# One');
  const scene1 = item('', 's1', { level: 2 });
  const scene2 = item('', 's2', { level: 2 });
  const note = item('__note__', '# Note');
  const part = { ...newItem('part', 'I'), body: '' };
  const book: Book = { id: 'b', title: '', author: '', created: 0, items: [part, chapter, scene1, scene2, note], activeId: chapter.id };
  it.each([
    ['a chapter leads to its first scene', chapter, undefined, scene1],
    ['a scene sits between chapter and scene', scene1, chapter, scene2],
    ['a single note has no neighbours', note, undefined, undefined],
  ])('%s', (_name, active, previous, next) => {
    expect(neighbours(book, active)).toEqual({ previous, next });
  });
});

describe('the goal tab', () => {
  it.each([
    [750, 500, 100],
    [250, 500, 50],
    [5, 0, 100],
  ])('%i of %i fills %i%%', (words, goal, percent) => expect(goalPercent(words, goal)).toBe(percent));
  it.each([
    [100, 1],
    [1000, 4],
    [1035, 5],
    [0, 1],
  ])('%i words read in %i min', (words, minutes) => expect(readingMinutes(words)).toBe(minutes));
  it.each([
    ['600', 600],
    [' 12.6 ', 13],
    ['0', null],
    ['-3', null],
    ['', null],
    ['many', null],
    [null, null],
  ])('goal answer %j', (answer, goal) => expect(parseGoal(answer)).toBe(goal));
  it('previews a version in one line of 140 characters', () => {
    expect(versionPreview('a\n\n  b')).toBe('a b…');
    expect(versionPreview('x'.repeat(300))).toHaveLength(141);
  });
});

describe('the conflict card', () => {
  const [a, b, c] = [item('', 'a'), item('', 'b'), item('', 'c')];
  const base: Book = { id: 'b', title: 'Theirs', author: 'T', created: 0, items: [a, b, c], activeId: a.id };
  it('putting an order back sorts by it, keeps unknown items after, and sets only orderDirty', () => {
    const mine = applyMine({ ...base, syncConflict: { order: [c.id, a.id] } });
    expect(mine.items.map((i) => i.body)).toEqual(['c', 'a', 'b']);
    expect(mine).toMatchObject({ metaDirty: false, orderDirty: true, title: 'Theirs' });
    expect(mine).not.toHaveProperty('syncConflict');
  });
  it('putting details back restores them and sets only metaDirty', () => {
    const mine = applyMine({ ...base, genre: 'roman', syncConflict: { meta: { title: 'Mine', author: 'M', genre: 'diger' } } });
    expect(mine).toMatchObject({ title: 'Mine', author: 'M', genre: 'diger', metaDirty: true, orderDirty: false });
    expect(mine.items).toBe(base.items);
  });
  it('the other version only drops the conflict', () => {
    expect(keepTheirs({ ...base, syncConflict: { order: [] } })).toEqual(base);
  });
});
