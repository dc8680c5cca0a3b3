import { describe, expect, it } from 'vitest';
import { newItem } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';
import { outlineOf, searchNotes, searchRows, visibleRows } from './outlineModel';

const part = (title: string): BookItem => newItem('part', title);
const chapter = (body: string, extra: Partial<BookItem> = {}): BookItem => ({ ...newItem('chapter', '', body), ...extra });
const scene = (body: string) => chapter(body, { level: 2 });

// Part I (chapters 1 and 2, chapter 2 with two scenes) and part II (chapter 3), a note between.
const p1 = part('I');
const c1 = chapter('# Arrival');
const c2 = chapter('# Storm');
const s1 = scene('# Night\n\nthe lighthouse keeper');
const s2 = scene('# Morning');
const note = chapter('# Ideas\n\nLIGHTHOUSE colour', { title: '__note__' });
const p2 = part('II');
const c3 = chapter('# Home');
const copy = chapter('# Home, other device', { title: '__conflict__' });
const gone = chapter('# Gone', { trashed: 1 });
const book: Book = { id: 'b', title: 'Novel', author: '', created: 0, items: [p1, c1, c2, s1, s2, note, p2, c3, copy, gone], activeId: c1.id };

const shape = (rows: ReturnType<typeof visibleRows>) => rows.map((r) => [r.item.id, r.depth, r.number ?? null]);

describe('the outline', () => {
  it('gives depths, numbers across parts, and leaves out notes, copies and the trash', () => {
    const outline = outlineOf(book);
    expect(shape(visibleRows(outline, new Set(), false))).toEqual([
      [p1.id, 0, null],
      [c1.id, 1, 1],
      [c2.id, 1, 2],
      [s1.id, 2, null],
      [s2.id, 2, null],
      [p2.id, 0, null],
      [c3.id, 1, 3],
    ]);
    expect(outline.rows.find((r) => r.item.id === c2.id)?.hasChildren).toBe(true);
    expect(outline.notes).toEqual([note]);
    expect(outline).toMatchObject({ copies: 1, trashed: [gone] });
    expect(outlineOf(book)).toBe(outline);
  });

  it.each([
    ['a folded part hides its chapters and their scenes', [p1.id], [p1.id, p2.id, c3.id]],
    ['a folded chapter hides only its scenes', [c2.id], [p1.id, c1.id, c2.id, p2.id, c3.id]],
  ])('%s', (_name, folded, ids) => {
    expect(visibleRows(outlineOf(book), new Set(folded), false).map((r) => r.item.id)).toEqual(ids);
  });

  it('shows conflict copies when asked, without a number', () => {
    const rows = visibleRows(outlineOf(book), new Set(), true);
    expect(shape(rows).at(-1)).toEqual([copy.id, 1, null]);
  });

  it('search finds a scene in a folded chapter, by the interface language’s lower case', () => {
    const outline = outlineOf(book);
    expect(searchRows(outline, '  LIGHTHOUSE ', 'en').map((r) => r.item.id)).toEqual([s1.id]);
    expect(searchNotes(outline, 'lighthouse', 'en')).toEqual([note]);
    const turkish: Book = { ...book, items: [chapter('# IŞIK')] };
    expect(searchRows(outlineOf(turkish), 'ışık', 'tr')).toHaveLength(1);
    expect(searchRows(outlineOf(turkish), 'ışık', 'en')).toHaveLength(0);
  });
});
