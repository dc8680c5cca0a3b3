import { describe, expect, it } from 'vitest';
import { defaultWorkspace } from '../../model/defaults';
import { restoreItem, trashItem } from '../../model/operations';
import type { Book, BookItem } from '../../model/types';
import { applyExchange } from './applyExchange';
import { buildExchange, parseExchangeAnswer } from './exchangeWire';

const NOW = 1_700_000_000_000;
const item = (id: string, extra: Partial<BookItem> = {}): BookItem => ({ id, kind: 'chapter', title: '', body: `# ${id}`, updated: 0, seq: 1, dirty: false, ...extra });
const book = (items: BookItem[]): Book => ({ id: 'b1', title: 'T', author: '', created: 0, items, activeId: items[0].id, remote: true, cursor: 5 });
const answerWith = (items: unknown[]) => parseExchangeAnswer({ accepted: {}, items, conflicts: [], cursor: 9 })!;

describe('trash travels between devices', () => {
  it('trashing and restoring an item sends it with its trash state', () => {
    const ws = { ...defaultWorkspace(), books: [book([item('a'), item('c')])], activeBookId: 'b1' };
    const trashed = { ...ws, ...trashItem(ws, 'a', NOW) };
    expect(buildExchange(trashed.books[0]).request.items).toEqual([{ id: 'a', kind: 'chapter', title: '', body: '# a', baseSeq: 1, trashed: true }]);
    const clean = { ...trashed, books: [{ ...trashed.books[0], items: trashed.books[0].items.map((i) => ({ ...i, dirty: false })) }] };
    const restored = { ...clean, ...restoreItem(clean, 'a') };
    expect(buildExchange(restored.books[0]).request.items).toEqual([{ id: 'a', kind: 'chapter', title: '', body: '# a', baseSeq: 1, trashed: false }]);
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
  });
});
