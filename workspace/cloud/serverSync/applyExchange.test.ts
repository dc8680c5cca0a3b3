import { describe, expect, it } from 'vitest';
import { applyMine } from '../../ui/book/resolveConflict';
import type { Book, BookItem } from '../../model/types';
import { copyOrigin, copyText, makeConflictCopy } from '../../model/conflictCopy';
import { applyExchange } from './applyExchange';
import { buildExchange, parseExchangeAnswer, type ExchangeAnswer } from './exchangeWire';
import { historyOf, versionsIn } from '../../model/testing/versions';

const NOW = 1_800_000_000_000;

function item(id: string, body: string, extra: Partial<BookItem> = {}): BookItem {
  return { id, kind: 'chapter', title: '', body, updated: 0, ...extra };
}
function book(items: BookItem[], extra: Partial<Book> = {}): Book {
  return { id: 'b1', title: 'Mine', author: 'Me', genre: 'roman', created: 0, items, activeId: items[0]?.id ?? '', remote: true, cursor: 5, ...extra };
}
function answer(partial: Record<string, unknown>): ExchangeAnswer {
  return parseExchangeAnswer({ accepted: {}, items: [], conflicts: [], cursor: 9, ...partial })!;
}

describe('the request', () => {
  it('a book made here sends its details, its order and every item on base 0; scenes travel as scenes', () => {
    const b = book([item('p', '', { kind: 'part', title: 'One', dirty: true }), item('c', '# C', { dirty: true }), item('s', 'scene', { level: 2, dirty: true })], {
      remote: undefined,
      cursor: undefined,
      genre: undefined,
      lang: 'xx',
    });
    const { request } = buildExchange(b);
    expect(Object.keys(request)).toEqual(['cursor', 'meta', 'order', 'items']);
    expect(request.meta).toEqual({ title: 'Mine', author: 'Me', contact: '' });
    expect(request.order).toEqual(['p', 'c', 's']);
    expect(request.items.map((i) => [i.id, i.kind, i.baseSeq])).toEqual([
      ['p', 'part', 0],
      ['c', 'chapter', 0],
      ['s', 'scene', 0],
    ]);
  });

  it('a known book sends only changed items and its deletions', () => {
    const b = book([item('a', 'x', { seq: 3, dirty: false }), item('b', 'y', { seq: 4, dirty: true })], { removed: [{ id: 'gone', seq: 2 }] });
    const { request } = buildExchange(b);
    expect(request).toEqual({
      cursor: 5,
      items: [
        { id: 'b', kind: 'chapter', title: '', body: 'y', baseSeq: 4, trashed: false, target: 0 },
        { id: 'gone', kind: 'chapter', title: '', body: '', baseSeq: 2, deleted: true },
      ],
    });
  });
});

describe('chapter targets', () => {
  it('go up with each changed chapter, 0 for none, and never on a part', () => {
    const b = book([item('p', '', { kind: 'part', title: 'I', dirty: true }), item('c', 'x', { dirty: true, target: 3000 }), item('d', 'y', { dirty: true })]);
    expect(buildExchange(b).request.items.map((i) => i.target)).toEqual([undefined, 3000, 0]);
  });

  it('come down with the service item; an item without one, or with one out of bounds, has none', () => {
    const before = book([item('a', 'x', { seq: 1, target: 500 }), item('b', 'y', { seq: 1, target: 500 }), item('c', 'z', { seq: 1 })]);
    const served = (id: string, target: unknown) => ({ id, kind: 'chapter', title: '', body: 'new', seq: 2, target });
    const { book: after } = applyExchange(before, buildExchange(before), answer({ items: [served('a', 2000), served('b', undefined), served('c', 1e9)] }), NOW);
    expect(after.items.map((i) => i.target)).toEqual([2000, undefined, undefined]);
  });

  it('a target changed during the exchange keeps the chapter dirty', () => {
    const before = book([item('a', 'x', { seq: 1, dirty: true, target: 500 })]);
    const sent = buildExchange(before);
    const now = { ...before, items: [{ ...before.items[0], target: 800 }] };
    const { book: after } = applyExchange(now, sent, answer({ accepted: { a: 2 } }), NOW);
    expect(after.items[0]).toMatchObject({ seq: 2, dirty: true, target: 800 });
  });
});

describe('the answer, merged into the book as it is now', () => {
  it('an accepted item is clean, unless it was typed on during the exchange', () => {
    const before = book([item('a', 'sent', { dirty: true, seq: 1 }), item('b', 'sent too', { dirty: true, seq: 1 })]);
    const sent = buildExchange(before);
    const now = { ...before, items: [before.items[0], { ...before.items[1], body: 'sent too, and more' }] };
    const { book: after } = applyExchange(now, sent, answer({ accepted: { a: 7, b: 8 } }), NOW);
    expect(after.items.map((i) => [i.seq, i.dirty, i.body])).toEqual([
      [7, false, 'sent'],
      [8, true, 'sent too, and more'],
    ]);
  });

  it('a conflict whose local text is still the sent one takes the service text and keeps its own as a conflict copy right after it', () => {
    const before = book([item('a', 'mine', { dirty: true, seq: 1 }), item('z', 'after')]);
    const sent = buildExchange(before);
    const clash = answer({ conflicts: [{ id: 'a' }], items: [{ id: 'a', kind: 'chapter', title: '', body: 'theirs', seq: 6 }] });
    const here = { id: 'dev-b', name: 'Chrome on Linux' };
    const result = applyExchange(before, sent, clash, NOW, here);
    expect(result.book.items[0]).toMatchObject({ body: 'theirs', seq: 6, dirty: false });
    const copy = result.book.items[1];
    expect(copy).toMatchObject({ kind: 'chapter', title: '__conflict__', dirty: true });
    expect(copy.seq).toBeUndefined();
    expect(copyText(copy.body)).toBe('mine');
    expect(copyOrigin(copy.body)).toEqual({ of: 'a', device: here, at: NOW });
    expect(result.book.items[2].id).toBe('z');
    // The order goes up with the copy in its place, as for any item added here.
    expect(result.book.orderDirty).toBe(true);
    expect(buildExchange(result.book).request.order).toEqual(['a', copy.id, 'z']);
    expect(result.openReplaced).toBe(true);
    // The same answer taken again makes no second copy.
    const again = applyExchange({ ...result.book, items: [{ ...result.book.items[0], body: 'mine', dirty: true }, ...result.book.items.slice(1)] }, sent, clash, NOW, here);
    expect(again.book.items.filter((i) => i.title === '__conflict__')).toHaveLength(1);
  });

  it.each<[string, string, number]>([
    ['every line of the lost text shows in the item or in the copy another device made: no copy of its own', 'one\n\ntwo wd1\n', 1],
    ['a line only the lost text holds: a copy of its own beside the other', 'one\n\ntwo wd1\n\nthree wd2\n', 2],
  ])('a conflict whose copy from another device comes later in the same answer: %s', (_, mine, copies) => {
    const before = book([item('a', mine, { dirty: true, seq: 1 })]);
    const theirCopy = { ...makeConflictCopy(before.items[0], 'one\n\ntwo wd1\n\nfour wd3\n', { id: 'dev-c', name: 'c' }, NOW - 1), seq: 8 };
    const clash = answer({
      conflicts: [{ id: 'a' }],
      items: [
        { id: 'a', kind: 'chapter', title: '', body: 'one\n', seq: 6 },
        { id: theirCopy.id, kind: 'chapter', title: theirCopy.title, body: theirCopy.body, seq: 8 },
      ],
    });
    const { book: after } = applyExchange(before, buildExchange(before), clash, NOW);
    const made = after.items.filter((i) => i.title === '__conflict__');
    expect(made).toHaveLength(copies);
    // The lost text itself: in its own copy, or else in the item's history.
    if (copies === 2) expect(made.map((i) => copyText(i.body))).toContain(mine);
    else expect(versionsIn(after.items[0]).map((v) => v.body)).toContain(mine);
  });

  it('an item deleted here while its text was on the way: the service taking the text leaves the deletion to go next, on the number of that text', () => {
    const before = book([item('a', 'typed', { dirty: true, seq: 3 }), item('z', 'stays', { seq: 1 })]);
    const sent = buildExchange(before);
    const now = { ...before, items: [before.items[1]], removed: [{ id: 'a', seq: 3 }] };
    const { book: after } = applyExchange(now, sent, answer({ accepted: { a: 7 } }), NOW);
    expect(after.removed).toEqual([{ id: 'a', seq: 7 }]);
    const next = buildExchange(after).request.items;
    expect(next).toEqual([expect.objectContaining({ id: 'a', baseSeq: 7, deleted: true })]);
    // Once the service takes the deletion itself, it is settled.
    const settled = applyExchange(after, buildExchange(after), answer({ accepted: { a: 9 } }), NOW).book;
    expect(settled.removed).toBeUndefined();
  });

  it('an item put in the trash while its rename was on the way goes up again, in the trash', () => {
    const before = book([item('a', 'text', { title: 'Renamed', dirty: true, seq: 3 }), item('z', 'stays', { seq: 1 })]);
    const sent = buildExchange(before);
    const now = { ...before, items: [{ ...before.items[0], trashed: NOW }, before.items[1]] };
    const { book: after } = applyExchange(now, sent, answer({ accepted: { a: 7 } }), NOW);
    expect(after.items[0]).toMatchObject({ seq: 7, dirty: true, trashed: NOW });
    expect(buildExchange(after).request.items).toEqual([expect.objectContaining({ id: 'a', baseSeq: 7, trashed: true })]);
  });

  it('a conflict typed on during the exchange keeps the local text for the next pass', () => {
    const before = book([item('a', 'mine', { dirty: true, seq: 1 })]);
    const sent = buildExchange(before);
    const now = { ...before, items: [{ ...before.items[0], body: 'mine, longer' }] };
    const { book: after } = applyExchange(now, sent, answer({ conflicts: [{ id: 'a' }], items: [{ id: 'a', kind: 'chapter', title: '', body: 'theirs', seq: 6 }] }), NOW);
    expect(after.items[0]).toMatchObject({ body: 'mine, longer', seq: 1 });
  });

  it('a text the service merged is taken, the sent text kept in the history', () => {
    const before = book([item('a', 'one\n\ntwo by me\n', { dirty: true, seq: 1 })]);
    const sent = buildExchange(before);
    const merged = answer({ accepted: { a: 7 }, items: [{ id: 'a', kind: 'chapter', title: '', body: 'one by them\n\ntwo by me\n', seq: 7 }] });
    const { book: after } = applyExchange(before, sent, merged, NOW);
    expect(after.items[0]).toMatchObject({ body: 'one by them\n\ntwo by me\n', seq: 7, dirty: false });
    expect(versionsIn(after.items[0])[0]).toMatchObject({ body: 'one\n\ntwo by me\n', label: 'sync' });
  });

  it.each([
    ['in its own lines: what was typed goes over the merged text, on its number', 'one\n\ntwo by me, still typing\n', 'one by them\n\ntwo by me, still typing\n', 7, true],
    ['in the lines the other device changed: the local text keeps its old base and goes up to be merged again', 'one, typed on\n\ntwo by me\n', 'one, typed on\n\ntwo by me\n', 1, false],
  ])('a merged text while the writer typed on %s', (_, typed, body, seq, open) => {
    const before = book([item('a', 'one\n\ntwo by me\n', { dirty: true, seq: 1 })]);
    const sent = buildExchange(before);
    const now = { ...before, items: [{ ...before.items[0], body: typed }] };
    const merged = answer({ accepted: { a: 7 }, items: [{ id: 'a', kind: 'chapter', title: '', body: 'one by them\n\ntwo by me\n', seq: 7 }] });
    const { book: after, openReplaced } = applyExchange(now, sent, merged, NOW);
    expect(after.items[0]).toMatchObject({ body, seq, dirty: true });
    expect(openReplaced).toBe(open);
  });

  it('a deletion from the service moves a clean item to the trash with its text and spares a changed one', () => {
    const clean = item('a', 'clean', { seq: 1, dirty: false, history: historyOf([{ t: 1, body: 'older' }]) });
    const before = book([clean, item('b', 'changed', { seq: 1, dirty: true }), item('c', 'open', { seq: 1, dirty: false })]);
    const sent = buildExchange(before);
    const gone = (id: string) => ({ id, kind: 'chapter', seq: 9, deleted: true });
    const { book: after } = applyExchange(before, sent, answer({ items: [gone('a'), gone('b')] }), NOW);
    expect(after.items.map((i) => [i.id, i.trashed])).toEqual([['a', NOW], ['b', undefined], ['c', undefined]]);
    expect(after.items[0]).toMatchObject({ body: 'clean', history: clean.history, dirty: false });
  });

  it('the last live chapter deleted elsewhere leaves a blank chapter, and it is opened and goes up with the order', () => {
    const before = book([item('a', 'only', { seq: 1, dirty: false })]);
    const result = applyExchange(before, buildExchange(before), answer({ items: [{ id: 'a', kind: 'chapter', seq: 9, deleted: true }] }), NOW);
    expect(result.book.items.map((i) => [i.body, i.trashed])).toEqual([['only', NOW], ['# \n\n', undefined]]);
    expect(result.book.activeId).toBe(result.book.items[1].id);
    expect(result.book.orderDirty).toBe(true);
    expect(result.openReplaced).toBe(true);
  });

  it("a service order lacking some ids puts those last, in their order; a scene comes back as a level-2 chapter", () => {
    const before = book([item('a', 'a', { seq: 1 }), item('b', 'b', { seq: 1 }), item('c', 'c', { seq: 1 }), item('d', 'd', { seq: 1 })]);
    const got = answer({ order: ['c', 'a', 's'], items: [{ id: 's', kind: 'scene', title: '', body: 'scene', seq: 9 }] });
    const { book: after } = applyExchange(before, buildExchange(before), got, NOW);
    expect(after.items.map((i) => i.id)).toEqual(['c', 'a', 's', 'b', 'd']);
    expect(after.items[2]).toMatchObject({ kind: 'chapter', level: 2 });
  });

  it('details that lost a conflict show the service version at once, and "Apply my change" brings them back', () => {
    const before = book([item('a', 'x', { seq: 1 })], { metaDirty: true, title: 'Mine', author: 'Me' });
    const sent = buildExchange(before);
    const { book: after } = applyExchange(before, sent, answer({ metadataConflicts: ['meta'], meta: { title: 'Theirs', author: 'Them' } }), NOW);
    expect(after).toMatchObject({ title: 'Theirs', author: 'Them', syncConflict: { meta: { title: 'Mine', author: 'Me', genre: 'roman' } } });
    expect(after.metaDirty).toBeUndefined();
    expect(applyMine(after)).toMatchObject({ title: 'Mine', author: 'Me', metaDirty: true, orderDirty: false });
  });

  it.each<[string, string[], string[], string[] | undefined, string[], true | undefined]>([
    ['only added or removed items on each side: the orders go together and go up again', ['n', 'a', 'b'], ['a', 'x', 'b'], undefined, ['n', 'a', 'x', 'b'], true],
    ['the same items moved differently: the service order stands and the writer decides', ['b', 'a'], ['a', 'b'], ['b', 'a'], ['a', 'b'], undefined],
    // Left out, the added item would stand wherever each device happened to put it.
    ['moved differently and one added here: the service order stands with the added item in it, and goes up', ['b', 'a', 'n'], ['a', 'b'], ['b', 'a', 'n'], ['a', 'n', 'b'], true],
  ])('an order changed here and elsewhere, %s', (_, mine, theirs, kept, ids, dirty) => {
    const before = book(mine.map((id) => item(id, id, { seq: 1 })), { orderDirty: true });
    const sent = buildExchange(before);
    const items = theirs.filter((id) => !mine.includes(id)).map((id) => ({ id, kind: 'chapter', title: '', body: id, seq: 6 }));
    const { book: after } = applyExchange(before, sent, answer({ metadataConflicts: ['order'], order: theirs, items }), NOW);
    expect(after.syncConflict?.order).toEqual(kept);
    expect(after.items.map((i) => i.id)).toEqual(ids);
    expect(after.orderDirty).toBe(dirty);
    if (dirty) expect(buildExchange(after).request.order).toEqual(ids);
  });

  it('contact lines come from the service, are cleared by empty ones, and stay when an older service says nothing of them', () => {
    const before = book([item('a', 'x', { seq: 1 })], { contact: 'Quay Street' });
    const after = (meta: Record<string, unknown>) => applyExchange(before, buildExchange(before), answer({ meta }), NOW).book.contact;
    expect(after({ title: 'T', author: 'A', contact: 'Harbour Road\nmara@example.org' })).toBe('Harbour Road\nmara@example.org');
    expect(after({ title: 'T', author: 'A', contact: '' })).toBeUndefined();
    expect(after({ title: 'T', author: 'A' })).toBe('Quay Street');
    expect(after({ title: 'T', author: 'A', contact: 'x'.repeat(600) })).toHaveLength(500);
  });

  it('details changed during the exchange stay dirty; deletions the service took are forgotten', () => {
    const before = book([item('a', 'x', { seq: 1 })], { metaDirty: true, removed: [{ id: 'gone', seq: 1 }, { id: 'back', seq: 1 }] });
    const sent = buildExchange(before);
    const now = { ...before, title: 'Renamed meanwhile' };
    const got = answer({ accepted: { gone: 4 }, conflicts: [{ id: 'back' }], items: [{ id: 'back', kind: 'chapter', title: '', body: 'revived', seq: 3 }] });
    const { book: after } = applyExchange(now, sent, got, NOW);
    expect(after.metaDirty).toBe(true);
    expect(after.removed).toBeUndefined();
    expect(after.items.map((i) => i.body)).toEqual(['x', 'revived']);
    expect(after).toMatchObject({ cursor: 9, remote: true });
  });
});

describe('answers out of shape are refused whole', () => {
  const good = { accepted: { a: 1 }, items: [{ id: 'a', kind: 'chapter', title: '', body: 'x', seq: 1 }], conflicts: [], cursor: 3 };
  it.each([
    ['no cursor', { ...good, cursor: undefined }],
    ['a negative cursor', { ...good, cursor: -1 }],
    ['a fractional sequence number', { ...good, accepted: { a: 1.5 } }],
    ['an unknown kind', { ...good, items: [{ ...good.items[0], kind: 'folder' }] }],
    ['a live item without a body', { ...good, items: [{ id: 'a', kind: 'chapter', title: '', seq: 1 }] }],
    ['conflicts without ids', { ...good, conflicts: [{}] }],
    ['an order that is not ids', { ...good, order: [1, 2] }],
    ['details without a title', { ...good, meta: { author: 'x' } }],
    ['items that are not a list', { ...good, items: {} }],
  ])('%s', (_, data) => {
    expect(parseExchangeAnswer(data as Record<string, unknown>)).toBeNull();
  });
  it('a well-formed answer is read', () => {
    expect(parseExchangeAnswer(good)?.accepted.get('a')).toBe(1);
  });
});
