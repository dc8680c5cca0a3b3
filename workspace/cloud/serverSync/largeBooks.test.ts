import { describe, expect, it } from 'vitest';
import { defaultWorkspace } from '../../model/defaults';
import type { MediaStore } from '../../model/media';
import { createWorkspaceStore } from '../../model/store';
import type { Book, BookItem } from '../../model/types';
import type { ApiAnswer } from '../account/apiRequest';
import { createBookErrors } from './bookSyncState';
import { firstSlice } from './exchangeSlices';
import { buildExchange, type ExchangeRequest } from './exchangeWire';
import { createPassRunner, PassStopped } from './serverPass';
import { mustBeLoaded } from '../../model/helpers';

const media: MediaStore = { fresh: new Set(), put: async () => undefined, get: async () => undefined, delete: async () => undefined };
const item = (id: string, body = 'words'): BookItem => ({ id, kind: 'chapter', title: '', body, updated: 0 });
const fresh = (id: string, count: number, body = 'words'): Book => ({
  id,
  title: id,
  author: '',
  created: 0,
  activeId: 'i0',
  items: Array.from({ length: count }, (_, n) => item(`i${n}`, body)),
});

/** A service that takes everything it is sent, unless a book is named in `refuse`. */
function setUp(books: Book[], refuse: Record<string, ApiAnswer> = {}) {
  const store = createWorkspaceStore({ media, workspace: { ...defaultWorkspace(), books } });
  store.getState().setAccount({ id: 'acc' });
  const sent: Record<string, ExchangeRequest[]> = {};
  let seq = 0;
  const bookErrors = createBookErrors();
  const runner = createPassRunner({
    store,
    patch: store.patch,
    now: () => 5,
    ownerGeneration: () => 0,
    bookErrors,
    api: async (path, _method, body) => {
      if (path === '/books') return { status: 200, data: { books: [] } };
      const id = path.split('/')[2];
      if (refuse[id]) return refuse[id];
      const request = body as ExchangeRequest;
      (sent[id] ??= []).push(request);
      const accepted = Object.fromEntries(request.items.map((i) => [i.id, ++seq]));
      return { status: 200, data: { accepted, items: [], conflicts: [], cursor: seq } };
    },
  });
  return { store, sent, runner, bookErrors };
}

describe('large books', () => {
  it('a slice stops at the item cap or the byte cap, but always carries one item', () => {
    const whole = buildExchange(fresh('b', 5, 'x'.repeat(100)));
    expect(firstSlice(whole, 2, 1e9).sent.request.items).toHaveLength(2);
    expect(firstSlice(whole, 100, 400).sent.request.items).toHaveLength(2);
    const one = firstSlice(whole, 100, 10);
    expect(one.sent.request.items).toHaveLength(1);
    expect(one.last).toBe(false);
    expect(one.sent.request.order).toBeUndefined();
    expect(firstSlice(whole).last).toBe(true);
  });

  it('a book of 12,000 items goes up whole in slices, its order with the last, and the pass goes on to the next book', async () => {
    const { store, sent, runner } = setUp([fresh('big', 12_000), fresh('small', 1)]);
    await runner.run();
    const slices = sent.big;
    expect(slices.length).toBeGreaterThan(1);
    expect(slices.every((s) => s.items.length <= 1000)).toBe(true);
    expect(new Set(slices.flatMap((s) => s.items.map((i) => i.id))).size).toBe(12_000);
    expect(slices.slice(0, -1).every((s) => s.order === undefined)).toBe(true);
    expect(slices.at(-1)!.order).toHaveLength(12_000);
    expect(slices[0].meta).toBeDefined();
    const big = store.getState().books[0];
    expect(big.items.every((i) => i.seq !== undefined && !i.dirty)).toBe(true);
    expect(big.orderDirty).toBeUndefined();
    expect(sent.small).toHaveLength(1);
  });

  it.each([
    ['too large', { status: 413, data: {} }, 'too_large'],
    ['account full', { status: 507, data: {} }, 'account_full'],
    ['out of shape', { status: 200, data: { cursor: 'soon' } }, 'malformed'],
  ] as const)('a book refused as %s is marked with its own error and the others still sync', async (_, answer, error) => {
    const { store, sent, runner, bookErrors } = setUp([fresh('refused', 2), fresh('fine', 2)], { refused: answer });
    await expect(runner.run()).rejects.toEqual(new PassStopped('sync'));
    expect(bookErrors.get('refused')).toBe(error);
    expect(bookErrors.get('fine')).toBeUndefined();
    expect(sent.fine).toHaveLength(1);
    expect(store.getState().books[1].remote).toBe(true);
    expect(mustBeLoaded(store.getState().books[0]).items.map((i) => i.body)).toEqual(['words', 'words']);
  });
});
