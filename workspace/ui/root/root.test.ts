import { describe, expect, it } from 'vitest';
import { newItem } from '../../model/helpers';
import type { Book } from '../../model/types';
import { chooseView } from './chooseView';
import { RELOAD_KEY, shouldReloadForRelease } from './reloadGuard';

function memoryStorage(): Storage {
  const data = new Map<string, string>();
  return {
    getItem: (k) => data.get(k) ?? null,
    setItem: (k, v) => void data.set(k, v),
    removeItem: (k) => void data.delete(k),
    clear: () => data.clear(),
    key: () => null,
    get length() {
      return data.size;
    },
  };
}

describe('release-reload guard', () => {
  it('reloads once for two failures ten seconds apart, and again after a minute', () => {
    const storage = memoryStorage();
    expect(shouldReloadForRelease(storage, 100_000)).toBe(true);
    expect(storage.getItem(RELOAD_KEY)).toBe('100000');
    expect(shouldReloadForRelease(storage, 110_000)).toBe(false);
    expect(shouldReloadForRelease(storage, 160_001)).toBe(true);
  });

  it('does nothing when session storage refuses', () => {
    const storage = { ...memoryStorage(), getItem: () => { throw new Error('denied'); } } as Storage;
    expect(shouldReloadForRelease(storage, 1e9)).toBe(false);
  });
});

describe('chooseView', () => {
  const chapter = newItem('chapter', '', '# A');
  const part = newItem('part', 'P');
  const book = (items = [part, chapter], activeId = chapter.id): Book => ({ id: 'b', title: '', author: '', created: 0, items, activeId });

  it.each([
    ['not ready', { ready: false, books: [book()], activeBookId: 'b' }, 'loading'],
    ['no open book', { ready: true, books: [book()], activeBookId: null }, 'library'],
    ['a book that is gone', { ready: true, books: [], activeBookId: 'b' }, 'library'],
    ['a book of parts only', { ready: true, books: [book([part], part.id)], activeBookId: 'b' }, 'library'],
    ['a trashed active item', { ready: true, books: [book([{ ...chapter, trashed: 1 }])], activeBookId: 'b' }, 'library'],
    ['an open chapter', { ready: true, books: [book()], activeBookId: 'b' }, 'book'],
  ] as const)('%s shows the %s', (_name, state, view) => {
    expect(chooseView({ ...state, books: [...state.books] }).view).toBe(view);
  });
});
