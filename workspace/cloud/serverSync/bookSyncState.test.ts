import { describe, expect, it } from 'vitest';
import type { Book, BookItem } from '../../model/types';
import { bookSyncState, createBookErrors, waitingCount } from './bookSyncState';

const item = (id: string, extra: Partial<BookItem> = {}): BookItem => ({ id, kind: 'chapter', title: '', body: 'x', updated: 0, seq: 1, dirty: false, ...extra });
const book = (items: BookItem[], extra: Partial<Book> = {}): Book => ({ id: 'b', title: '', author: '', created: 0, items, activeId: '', remote: true, ...extra });

describe('a book’s sync state', () => {
  it.each([
    ['synced', book([item('a')]), undefined],
    ['waiting', book([item('a', { dirty: true })]), undefined],
    ['waiting', book([item('a')], { remote: undefined }), undefined],
    ['clash', book([item('a', { dirty: true }), item('c', { title: '__conflict__' })]), undefined],
    ['clash', book([item('a')], { syncConflict: { meta: { title: 'x', author: '' } } }), undefined],
    ['error', book([item('a', { title: '__conflict__' })]), 'too_large'],
  ] as const)('%s', (state, b, error) => expect(bookSyncState(b, error)).toBe(state));

  it('counts every change that waits, deleted books included', () => {
    const books = [book([item('a', { dirty: true }), item('n', { seq: undefined, dirty: undefined })], { metaDirty: true, removed: [{ id: 'r', seq: 2 }] }), book([], { remote: undefined })];
    expect(waitingCount({ books, deletedBooks: ['gone'] })).toBe(6);
  });

  it('errors are recorded and cleared per book, telling listeners only of real changes', () => {
    const errors = createBookErrors();
    let told = 0;
    errors.subscribe(() => told++);
    errors.record('b1', 'account_full');
    errors.record('b1', 'account_full');
    errors.clear('b2');
    expect([errors.get('b1'), told]).toEqual(['account_full', 1]);
    errors.clear('b1');
    expect([errors.get('b1'), errors.snapshot().size, told]).toEqual([undefined, 0, 2]);
  });
});
