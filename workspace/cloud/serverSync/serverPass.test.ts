import { describe, expect, it } from 'vitest';
import { defaultWorkspace } from '../../model/defaults';
import type { MediaStore } from '../../model/media';
import { createWorkspaceStore } from '../../model/store';
import type { Book } from '../../model/types';
import type { ApiAnswer } from '../account/apiRequest';
import { createPassRunner, PassStopped } from './serverPass';
import { mustBeLoaded } from '../../model/helpers';

const media: MediaStore = { fresh: new Set(), put: async () => undefined, get: async () => undefined, delete: async () => undefined };

function book(id: string, extra: Partial<Book> = {}): Book {
  return { id, title: id, author: '', created: 0, activeId: 'c', remote: true, cursor: 1, items: [{ id: 'c', kind: 'chapter', title: '', body: 'x', updated: 0, seq: 1, dirty: false }], ...extra };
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
  it('follows a long book list page by page, and stops at a page that does not move on', async () => {
    const pages: Record<string, ApiAnswer> = {
      'GET /books?after=b3': { status: 200, data: { books: [{ id: 'b4' }], more: true, next: 'b3' } },
      'GET /books?after=b2': { status: 200, data: { books: [{ id: 'b3' }], more: true, next: 'b3' } },
      'GET /books': { status: 200, data: { books: [{ id: 'b1' }, { id: 'b2' }], more: true, next: 'b2' } },
    };
    const routes = Object.fromEntries(Object.entries(pages).map(([k, v]) => [k, () => v]));
    const { store, calls, runner } = setUp([], { ...routes, 'POST /books/': () => exchange(1) });
    await runner.run();
    expect(store.getState().books.map((b) => b.id)).toEqual(['b1', 'b2', 'b3', 'b4']);
    expect(calls.filter((c) => c.startsWith('GET'))).toEqual(['GET /books', 'GET /books?after=b2', 'GET /books?after=b3']);
  });

  it('deletes again a book it deleted forever when a service restored from before the deletion lists it again', async () => {
    let listed: { id: string }[] = [];
    const { store, calls, runner } = setUp([], { 'DELETE /books/x': () => ({ status: 200, data: {} }), 'GET /books': () => ({ status: 200, data: { books: listed } }) }, ['x']);
    await runner.run();
    expect(store.getState()).toMatchObject({ deletedBooks: [], takenBookDeletions: ['x'] });
    listed = [{ id: 'x' }];
    await runner.run();
    expect(store.getState().books).toEqual([]);
    expect(store.getState().deletedBooks).toEqual(['x']);
    await runner.run();
    expect(calls.filter((c) => c.startsWith('DELETE'))).toEqual(['DELETE /books/x', 'DELETE /books/x']);
  });

  it('asked for some books exchanges only those, unless one is new here and needs the listing', async () => {
    const routes = { 'GET /books': () => ({ status: 200, data: { books: [] } }), 'POST /books/': () => exchange(2) };
    const some = setUp([book('a'), book('b'), book('c')], routes);
    await some.runner.run(new Set(['b']));
    expect(some.calls).toEqual(['POST /books/b/sync']);

    const unknown = setUp([book('a')], routes);
    await unknown.runner.run(new Set(['made-elsewhere']));
    expect(unknown.calls).toEqual(['GET /books', 'POST /books/a/sync']);
  });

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
    const revived = mustBeLoaded(store.getState().books[1]);
    expect(revived.id).not.toBe('gone-elsewhere');
    expect(revived).not.toHaveProperty('remote');
    expect(revived.items[0]).not.toHaveProperty('seq');
    expect(revived.items[0].body).toBe('x');
  });

  it('closes the open book when another device moved it to the trash, as trashing it here would', async () => {
    const { store, runner } = setUp([book('open'), book('other')], { 'POST /books/open/sync': () => ({ status: 200, data: { ...exchange(2).data, trashed: true } }), 'POST': () => exchange(1) });
    store.getState().openBook('open');
    await runner.syncBook('open');
    expect(store.getState().books[0]).toMatchObject({ trashed: 5 });
    expect(store.getState().activeBookId).toBeNull();
    store.getState().openBook('other');
    await runner.syncBook('other');
    expect(store.getState().activeBookId).toBe('other');
  });

  it('stops with "auth" on a 401, and with "sync" after the other books when one answer is out of shape', async () => {
    const ended = setUp([book('a')], { 'GET /books': () => ({ status: 401, data: {} }) });
    await expect(ended.runner.run()).rejects.toEqual(new PassStopped('auth'));
    const broken = setUp([book('a')], { 'GET /books': () => ({ status: 200, data: { books: [] } }), 'POST': () => ({ status: 200, data: { cursor: 'soon' } }) });
    await expect(broken.runner.run()).rejects.toEqual(new PassStopped('sync'));
  });

  it('drops an answer that arrives after the owner changed, leaving the new owner untouched', async () => {
    let release!: () => void;
    const setup = setUp([book('a', { items: [{ id: 'c', kind: 'chapter', title: '', body: 'typed', updated: 0, dirty: true }] })], {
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

describe('rounds of one book', () => {
  const item = (id: string, body: string, seq: number) => ({ id, kind: 'chapter', title: '', body, seq });

  it('asks again from each new cursor while the service says more, and keeps the epoch it is given', async () => {
    const sent: { cursor: number; epoch?: string }[] = [];
    const pages = [
      { accepted: {}, items: [item('p1', 'one', 3)], conflicts: [], cursor: 3, epoch: 'e1', more: true },
      { accepted: {}, items: [item('p2', 'two', 5)], conflicts: [], cursor: 5, epoch: 'e1' },
    ];
    const { store, runner } = setUp([book('a', { cursor: 0, epoch: 'e1' })], {
      'POST /books/a/sync': (body) => {
        sent.push(body as { cursor: number; epoch?: string });
        return { status: 200, data: pages[sent.length - 1] };
      },
    });
    await runner.syncBook('a');
    expect(sent.map((b) => [b.cursor, b.epoch])).toEqual([[0, 'e1'], [3, 'e1']]);
    expect(mustBeLoaded(store.getState().books[0]).items.map((i) => i.body)).toEqual(['x', 'one', 'two']);
    expect(store.getState().books[0]).toMatchObject({ cursor: 5, epoch: 'e1' });
  });

  it('sends everything it holds under the old epoch when asked, saying which items it never changed, then takes the new one', async () => {
    const sent: { cursor: number; epoch?: string; resend?: boolean; items: { id: string; baseSeq: number; unchanged?: true }[] }[] = [];
    const held = book('a', {
      cursor: 9,
      epoch: 'old',
      items: [
        { id: 'c', kind: 'chapter', title: '', body: 'kept', updated: 0, seq: 7, dirty: false },
        { id: 'd', kind: 'chapter', title: '', body: 'typed since', updated: 0, seq: 8, dirty: true },
      ],
    });
    const { store, runner } = setUp([held], {
      'POST /books/a/sync': (body) => {
        sent.push(body as (typeof sent)[number]);
        return sent.length === 1
          ? { status: 200, data: { accepted: {}, items: [], conflicts: [], cursor: 0, epoch: 'new', resend: true } }
          : { status: 200, data: { accepted: { c: 1000000012, d: 1000000013 }, items: [], conflicts: [], cursor: 1000000013, epoch: 'new' } };
      },
    });
    await runner.syncBook('a');
    expect(sent[1]).toMatchObject({ cursor: 0, epoch: 'old', resend: true, items: [{ id: 'c', baseSeq: 7, unchanged: true }, { id: 'd', baseSeq: 8 }] });
    expect(sent[1].items[1].unchanged).toBeUndefined();
    expect(store.getState().books[0]).toMatchObject({ epoch: 'new', cursor: 1000000013, items: [{ body: 'kept', seq: 1000000012 }, { seq: 1000000013 }] });
  });

  it('stops when a page does not move the cursor, and marks the book when its re-send is refused again', async () => {
    const stuck = setUp([book('a')], { 'POST': () => ({ status: 200, data: { accepted: {}, items: [], conflicts: [], cursor: 1, more: true } }) });
    await expect(stuck.runner.syncBook('a')).resolves.toBe(true);
    expect(stuck.calls).toHaveLength(1);
    const refused = setUp([book('a', { epoch: 'old' })], { 'POST': () => ({ status: 200, data: { accepted: {}, items: [], conflicts: [], cursor: 0, resend: true } }) });
    await expect(refused.runner.syncBook('a')).resolves.toBe(false);
    expect(refused.calls).toHaveLength(2);
  });
});
