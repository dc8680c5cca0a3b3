import { describe, expect, it } from 'vitest';
import { defaultWorkspace } from '../../model/defaults';
import type { MediaStore } from '../../model/media';
import { createWorkspaceStore } from '../../model/store';
import type { Book } from '../../model/types';
import type { ApiAnswer } from '../account/apiRequest';
import { createPassRunner, PassStopped } from './serverPass';

const media: MediaStore = { fresh: new Set(), put: async () => undefined, get: async () => undefined, delete: async () => undefined };

function book(id: string, extra: Partial<Book> = {}): Book {
  return { id, title: id, author: '', created: 0, activeId: 'c', remote: true, cursor: 1, items: [{ id: 'c', kind: 'chapter', title: '', body: 'x', updated: 0, versions: [], seq: 1, dirty: false }], ...extra };
}

/** A scripted service: each call is answered by the first route whose path matches. */
function setUp(books: Book[], routes: Record<string, (body: unknown) => ApiAnswer | Promise<ApiAnswer>>, deletedBooks: string[] = []) {
  const store = createWorkspaceStore({ media, workspace: { ...defaultWorkspace(), books, deletedBooks } });
  store.getState().setAccount({ id: 'acc' });
  const calls: string[] = [];
  let generation = 0;
  const runner = createPassRunner({
    store,
    patch: store.patch,
    now: () => 5,
    ownerGeneration: () => generation,
    api: async (path, method = 'GET', body) => {
      calls.push(`${method} ${path}`);
      const key = Object.keys(routes).find((k) => `${method} ${path}`.startsWith(k));
      if (!key) throw new Error(`no route for ${method} ${path}`);
      return routes[key](body);
    },
  });
  return { store, calls, runner, switchOwner: () => generation++ };
}

const exchange = (cursor: number): ApiAnswer => ({ status: 200, data: { accepted: {}, items: [], conflicts: [], cursor } });

describe('a pass', () => {
  it('sends deletions, appends listed books once, and exchanges every book; a book the service deleted goes to the trash, words and all', async () => {
    const { store, calls, runner } = setUp([book('here'), book('gone-elsewhere')], {
      'DELETE /books/d1': () => ({ status: 200, data: {} }),
      'DELETE /books/d2': () => ({ status: 500, data: {} }),
      'GET /books': () => ({ status: 200, data: { books: [{ id: 'here', title: 'x' }, { id: 'new', title: 'New', author: 'A' }, { id: 'new', title: 'New' }, { id: 'd2' }] } }),
      'POST /books/gone-elsewhere/sync': () => ({ status: 410, data: {} }),
      'POST /books/': () => exchange(1),
    }, ['d1', 'd2']);
    const before = store.getState().books[1];
    await runner.run();
    const state = store.getState();
    expect(state.deletedBooks).toEqual(['d2']);
    expect(state.books.map((b) => b.id)).toEqual(['here', 'gone-elsewhere', 'new']);
    expect(state.books[2]).toMatchObject({ title: 'New', author: 'A', remote: true, cursor: 1 });
    expect(state.books[1]).toMatchObject({ trashed: 5, goneElsewhere: 5 });
    expect(state.books[1].items).toBe(before.items);
    expect(calls.filter((c) => c.startsWith('POST'))).toHaveLength(3);
    // Never asked for again, never sent again.
    await runner.run();
    expect(calls.filter((c) => c.includes('gone-elsewhere'))).toHaveLength(1);
    expect(store.getState().deletedBooks).toEqual(['d2']);
    // Out of the trash, it is a book of its own that goes up anew.
    store.getState().restoreBook('gone-elsewhere');
    const revived = store.getState().books[1];
    expect(revived.id).not.toBe('gone-elsewhere');
    expect(revived).not.toHaveProperty('remote');
    expect(revived.items[0]).not.toHaveProperty('seq');
    expect(revived.items[0].body).toBe('x');
  });

  it('stops with "auth" on a 401, and with "sync" after the other books when one answer is out of shape', async () => {
    const ended = setUp([book('a')], { 'GET /books': () => ({ status: 401, data: {} }) });
    await expect(ended.runner.run()).rejects.toEqual(new PassStopped('auth'));
    const broken = setUp([book('a')], { 'GET /books': () => ({ status: 200, data: { books: [] } }), 'POST': () => ({ status: 200, data: { cursor: 'soon' } }) });
    await expect(broken.runner.run()).rejects.toEqual(new PassStopped('sync'));
  });

  it('drops an answer that arrives after the owner changed, leaving the new owner untouched', async () => {
    let release!: () => void;
    const setup = setUp([book('a', { items: [{ id: 'c', kind: 'chapter', title: '', body: 'typed', updated: 0, versions: [], dirty: true }] })], {
      'GET /books': () => ({ status: 200, data: { books: [] } }),
      'POST': () => new Promise<ApiAnswer>((done) => (release = () => done({ status: 200, data: { accepted: { c: 9 }, items: [], conflicts: [], cursor: 9 } }))),
    });
    const run = setup.runner.run();
    await new Promise((r) => setTimeout(r, 0));
    setup.switchOwner();
    release();
    await expect(run).rejects.toEqual(new PassStopped('account_changed'));
    expect(setup.store.getState().books[0].items[0]).toMatchObject({ dirty: true });
    expect(setup.store.getState().books[0].cursor).toBe(1);
  });
});
