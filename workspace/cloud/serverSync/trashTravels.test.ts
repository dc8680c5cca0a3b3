import { describe, expect, it } from 'vitest';
import { defaultWorkspace } from '../../model/defaults';
import { restoreBook, restoreItem, trashBook, trashItem } from '../../model/operations';
import type { Book, BookItem } from '../../model/types';
import { applyExchange } from './applyExchange';
import { buildExchange, parseExchangeAnswer } from './exchangeWire';
import { mustBeLoaded } from '../../model/helpers';

const NOW = 1_700_000_000_000;
const item = (id: string, extra: Partial<BookItem> = {}): BookItem => ({ id, kind: 'chapter', title: '', body: `# ${id}`, updated: 0, seq: 1, dirty: false, ...extra });
const book = (items: BookItem[]): Book => ({ id: 'b1', title: 'T', author: '', created: 0, items, activeId: items[0].id, remote: true, cursor: 5 });
const answerWith = (items: unknown[]) => parseExchangeAnswer({ accepted: {}, items, conflicts: [], cursor: 9 })!;

describe('trash travels between devices', () => {
  it('trashing and restoring an item sends it with its trash state', () => {
    const ws = { ...defaultWorkspace(), books: [book([item('a'), item('c')])], activeBookId: 'b1' };
    const trashed = { ...ws, ...trashItem(ws, 'a', NOW) };
    expect(buildExchange(mustBeLoaded(trashed.books[0])).request.items).toEqual([{ id: 'a', kind: 'chapter', title: '', body: '# a', baseSeq: 1, trashed: true, target: 0 }]);
    const first = mustBeLoaded(trashed.books[0]);
    const clean = { ...trashed, books: [{ ...first, items: first.items.map((i) => ({ ...i, dirty: false })) }] };
    const restored = { ...clean, ...restoreItem(clean, 'a') };
    expect(buildExchange(mustBeLoaded(restored.books[0])).request.items).toEqual([{ id: 'a', kind: 'chapter', title: '', body: '# a', baseSeq: 1, trashed: false, target: 0 }]);
  });

  it.each([
    ['the service trashes a live item', undefined, true, 'trashed'],
    ['the service restores a trashed item', NOW - 10, false, 'live'],
    ['the service says nothing: the device keeps its own', NOW - 10, undefined, 'trashed'],
  ] as const)('%s', (_, local, service, expected) => {
    const b = book([item('a', local === undefined ? {} : { trashed: local }), item('c')]);
    const sent = buildExchange(b);
    const entry: Record<string, unknown> = { id: 'a', kind: 'chapter', title: '', body: '# a', seq: 2 };
    if (service !== undefined) entry.trashed = service;
    const after = applyExchange(b, sent, answerWith([entry]), NOW).book.items[0];
    expect(after.trashed === undefined ? 'live' : 'trashed').toBe(expected);
    if (local !== undefined && expected === 'trashed') expect(after.trashed).toBe(local);
  });

  it('an answer with a trash state that is not true or false is refused whole', () => {
    expect(parseExchangeAnswer({ accepted: {}, items: [{ id: 'a', kind: 'chapter', title: '', body: '', seq: 1, trashed: 'yes' }], conflicts: [], cursor: 1 })).toBeNull();
    expect(parseExchangeAnswer({ accepted: {}, items: [], conflicts: [], cursor: 1, trashed: 1 })).toBeNull();
  });
});

describe('a whole book’s trash travels between devices', () => {
  it('moving the book to the trash and back sends its state once each, and nothing when it did not change', () => {
    const ws = { ...defaultWorkspace(), books: [book([item('a')])] };
    expect(buildExchange(ws.books[0]).request.trashed).toBeUndefined();
    const binned = { ...ws, ...trashBook(ws, 'b1', NOW) };
    expect(buildExchange(mustBeLoaded(binned.books[0])).request.trashed).toBe(true);
    const back = { ...binned, ...restoreBook(binned, 'b1') };
    expect(buildExchange(mustBeLoaded(back.books[0])).request.trashed).toBe(false);
  });

  const answer = (trashed?: boolean) => parseExchangeAnswer({ accepted: {}, items: [], conflicts: [], cursor: 9, ...(trashed === undefined ? {} : { trashed }) })!;
  it.each([
    ['another device trashed it', {}, undefined, true, 'trashed', false],
    ['another device restored it', { trashed: NOW - 10 }, undefined, false, 'live', false],
    ['the service took this device’s trashing', { trashed: NOW - 10, trashDirty: true }, true, undefined, 'trashed', false],
    ['another device restored it first: this device’s late trashing gives way', { trashed: NOW - 10, trashDirty: true }, true, false, 'live', false],
    ['the writer restored it again during the exchange: that goes up next', { trashDirty: true }, true, undefined, 'live', true],
    ['the writer trashed it during the exchange while the service says live', { trashed: NOW - 10, trashDirty: true }, undefined, false, 'trashed', true],
  ] as const)('%s', (_, local, sent, service, expected, stillDirty) => {
    const b: Book = { ...book([item('a')]), ...local };
    const record = buildExchange({ ...b, trashDirty: sent !== undefined || undefined, trashed: sent ? NOW - 10 : undefined });
    if (sent === undefined) delete record.request.trashed;
    const after = applyExchange(b, record, answer(service), NOW).book;
    expect(after.trashed === undefined ? 'live' : 'trashed').toBe(expected);
    expect(after.trashDirty === true).toBe(stillDirty);
  });
});
