import { describe, expect, it } from 'vitest';
import { defaultWorkspace } from './defaults';
import { newItem } from './helpers';
import { pushVersion } from './history';
import { commitChange, diffPieces, emptyStored, headOf, isEmptyChange } from './storedLayout';
import type { Book, BookItem, Workspace } from './types';
import { mustBeLoaded } from './helpers';

const item = (id: string, body: string): BookItem => ({ ...newItem('chapter', '', body, 0), id });
const book = (id: string, items: BookItem[]): Book => ({ id, title: id, author: '', created: 0, items, activeId: items[0].id });

const a1 = item('a1', '# One');
const a2 = item('a2', '# Two');
const b1 = item('b1', '# Other book');
const base: Workspace = { ...defaultWorkspace(), books: [book('A', [a1, a2]), book('B', [b1])] };

/** A database that holds `base` exactly, as after a committed write of it. */
function committed() {
  const stored = emptyStored(null);
  commitChange(stored, base, diffPieces(stored, base), 1);
  return stored;
}

const withBook = (ws: Workspace, index: number, change: (b: Book) => Book): Workspace => {
  const books = ws.books.slice();
  books[index] = change(mustBeLoaded(books[index]));
  return { ...ws, books };
};
const withItem = (index: number, change: (i: BookItem) => BookItem) =>
  withBook(base, 0, (b) => ({ ...b, items: b.items.map((i, n) => (n === index ? change(i) : i)) }));

describe('what a write puts and deletes', () => {
  it.each<[string, Workspace, { head: boolean; bodies?: string[]; versions?: string[]; gone?: string[] }]>([
    ['nothing changed', base, { head: false }],
    ['a setting', { ...base, settings: { ...base.settings, fontSize: 22 } }, { head: true }],
    ['a body', withItem(0, (i) => ({ ...i, body: '# One more' })), { head: true, bodies: ['A/a1'] }],
    ['a new version', withItem(1, (i) => ({ ...i, history: pushVersion(i, { t: 1, body: i.body }) })), { head: true, versions: ['A/a2'] }],
    ['a title only', withItem(0, (i) => ({ ...i, title: 'renamed', dirty: true })), { head: true }],
    ['an item deleted', withBook(base, 0, (b) => ({ ...b, items: [a1] })), { head: true, gone: ['A/a2'] }],
    ['a book deleted', { ...base, books: [base.books[0]] }, { head: true, gone: ['B/b1'] }],
    ['a new book', { ...base, books: [book('C', [item('c1', '# New')]), ...base.books] }, { head: true, bodies: ['C/c1'] }],
  ])('%s', (_name, next, expected) => {
    const change = diffPieces(committed(), next);
    expect({
      head: change.head,
      bodies: [...change.bodies.keys()],
      versions: [...change.versions.keys()],
      gone: change.gone,
    }).toEqual({ bodies: [], versions: [], gone: [], ...expected });
  });

  it('everything of a first write, and nothing once it has committed', () => {
    const stored = emptyStored(null);
    const first = diffPieces(stored, base);
    expect(first.head).toBe(true);
    expect([...first.bodies.keys()]).toEqual(['A/a1', 'A/a2', 'B/b1']);
    commitChange(stored, base, first, 1);
    expect(isEmptyChange(diffPieces(stored, base))).toBe(true);
  });

  it('a head carries no text', () => {
    const head = headOf(base, 7);
    expect(head.stamp).toBe(7);
    expect(head.books[0].items[0]).not.toHaveProperty('body');
    const versioned = withItem(0, (i) => ({ ...i, history: pushVersion(i, { t: 1, body: i.body }) }));
    expect(headOf(versioned, 9).books[0].items[0].history).toEqual({ own: 1, auto: 1, incoming: 0, pinned: 0, newest: 1, newestIncoming: 0 });
    expect(headOf(base, 8).books[0]).toBe(head.books[0]);
  });
});
