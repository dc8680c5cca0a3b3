import { describe, expect, it } from 'vitest';
import { clashesOf, copyOrigin, copyText, makeConflictCopy, settleClash, supersededCopies, twinCopies } from './conflictCopy';
import { keysBeyondBounds, MAX_VERSIONS, pushVersion } from './history';
import { historyOf, versionsIn } from './testing/versions';
import type { Book, BookItem, ItemVersion, Workspace } from './types';
import { mustBeLoaded } from './helpers';

const NOW = 1_800_000_000_000;
const HERE = { id: 'dev-1', name: 'Chrome on Linux' };
const HOUR = 3_600_000;

function item(id: string, body: string, extra: Partial<BookItem> = {}): BookItem {
  return { id, kind: 'chapter', title: '', body, updated: 0, ...extra };
}
function ws(items: BookItem[]): Workspace {
  const book: Book = { id: 'b', title: 'T', author: '', created: 0, items, activeId: items[0].id, remote: true };
  return { books: [book], activeBookId: 'b', settings: {} as Workspace['settings'], daily: { date: '', words: 0 }, deletedBooks: [], owner: 'u', driveTrash: [] };
}

describe('the history', () => {
  const own = (n: number, label?: string): ItemVersion[] => Array.from({ length: n }, (_, i) => ({ t: NOW - i * HOUR * 2, body: `own ${i}`, ...(label ? { label } : {}) }));

  /** Pushes onto an item that holds its whole history in memory, and gives the versions and counts that result. */
  const push = (versions: ItemVersion[], ...next: ItemVersion[]) => {
    let item: Pick<BookItem, 'history'> = { history: historyOf(versions) };
    for (const v of next) item = { history: pushVersion(item, v) };
    return { versions: versionsIn(item), history: item.history! };
  };

  it('incoming texts never push out the writer’s own versions or milestones, and come at most once an hour', () => {
    let { versions } = push(own(MAX_VERSIONS), ...Array.from({ length: 42 }, (_, i) => ({ t: NOW + (i + 1) * 60_000, body: `incoming ${i + 1}`, label: 'sync' })));
    expect(versions.filter((v) => v.label === 'sync').map((v) => v.body)).toEqual(['incoming 1']);
    const later = push(versions, ...Array.from({ length: 45 }, (_, i) => ({ t: NOW + (i + 1) * HOUR * 2, body: `later ${i + 1}`, label: 'drive' })));
    versions = later.versions;
    expect(versions.filter((v) => v.label === undefined)).toHaveLength(MAX_VERSIONS);
    expect(versions.filter((v) => v.label === 'sync' || v.label === 'drive')).toHaveLength(MAX_VERSIONS);
    expect(later.history).toMatchObject({ own: MAX_VERSIONS, auto: MAX_VERSIONS, incoming: MAX_VERSIONS, pinned: 0, newest: NOW + 45 * HOUR * 2 });
  });

  it('a full own history gives up its oldest automatic version before a milestone; pinned texts stay whatever comes', () => {
    const start: ItemVersion[] = [...own(1, 'manual'), { t: 1, body: 'lost clash', label: 'conflict' }, ...own(MAX_VERSIONS - 1)];
    const { versions, history } = push(start, ...Array.from({ length: 60 }, (_, n) => ({ t: NOW + n, body: `typed ${n}` })));
    expect(versions.some((v) => v.label === 'manual')).toBe(true);
    expect(versions.some((v) => v.label === 'conflict')).toBe(true);
    expect(versions.filter((v) => v.label !== 'conflict')).toHaveLength(MAX_VERSIONS);
    expect(history).toMatchObject({ own: MAX_VERSIONS, auto: MAX_VERSIONS - 1, pinned: 1 });
  });

  it('the bounds drop, from keys alone, exactly what pushing one at a time drops', () => {
    const start: ItemVersion[] = [...own(3, 'manual'), ...own(MAX_VERSIONS - 3)];
    const pushed = push([], ...[...start].reverse(), ...Array.from({ length: 7 }, (_, n) => ({ t: NOW + HOUR + n, body: `typed ${n}` })));
    const all = push([], ...[...start].reverse());
    const keys = [...all.history.fresh!, ...pushed.history.fresh!.slice(0, 7)].map((v) => v.key!);
    const kept = new Set(keys);
    for (const key of keysBeyondBounds(keys)) kept.delete(key);
    expect(kept.size).toBe(MAX_VERSIONS);
    const bodies = (list: string[]) => list.map((k) => [...all.history.fresh!, ...pushed.history.fresh!].find((v) => v.key === k)!.body).sort();
    expect(bodies([...kept])).toEqual(pushed.versions.map((v) => v.body).sort());
  });
});

describe('conflict copies', () => {
  it('name their item, device and time; a damaged or oversized header leaves plain text', () => {
    const copy = makeConflictCopy(item('a', 'x'), 'My words --> here', { id: 'd', name: 'Evil --> name' }, NOW);
    expect(copyOrigin(copy.body)).toEqual({ of: 'a', device: { id: 'd', name: 'Evil --> name' }, at: NOW });
    expect(copyText(copy.body)).toBe('My words --> here');
    for (const body of ['<!-- tw-conflict {"of":1} -->\nx', '<!-- tw-conflict {bad -->\nx', `<!-- tw-conflict ${'x'.repeat(5000)} -->\nx`, 'plain'])
      expect(copyOrigin(body)).toBeNull();
  });

  it('belong to the item their header names, else to the chapter above them', () => {
    const a = item('a', '# A');
    const b = item('b', '# B');
    const named = makeConflictCopy(a, 'mine', HERE, NOW);
    const plain = item('c', 'from drive', { title: '__conflict__' });
    const found = clashesOf(mustBeLoaded(ws([a, b, named, plain]).books[0]));
    expect(found.map((c) => [c.copy.id, c.item.id])).toEqual([
      [named.id, 'a'],
      ['c', 'b'],
    ]);
  });

  it.each([
    ['copy', 'mine', ['theirs']],
    ['item', 'theirs', ['mine']],
  ] as const)('keeping %s keeps the other text pinned in the history and deletes the copy everywhere', (choice, body, pinned) => {
    const a = item('a', 'theirs', { seq: 4 });
    const copy = { ...makeConflictCopy(a, 'mine', HERE, NOW), seq: 9, drive: { fileId: 'f1' } };
    const start = ws([a, copy]);
    const out = settleClash(start, 'b', copy.id, choice, NOW + 1);
    const book = mustBeLoaded(out.books![0]);
    expect(book.items.map((i) => i.id)).toEqual(['a']);
    expect(book.items[0].body).toBe(body);
    expect(versionsIn(book.items[0]).filter((v) => v.label === 'conflict').map((v) => v.body)).toEqual(pinned);
    expect(book.items[0].dirty).toBe(choice === 'copy' ? true : undefined);
    expect(book.removed).toEqual([{ id: copy.id, seq: 9 }]);
    expect(out.driveTrash).toEqual(['f1']);
  });

  it('of one text set aside on several devices are twins but for the lowest id; other texts and trashed copies are not', () => {
    const chapter = item('c', 'the winner');
    const copy = (id: string, text: string, device: string, extra: Partial<BookItem> = {}) => ({
      ...makeConflictCopy(chapter, text, { id: device, name: device }, NOW),
      id,
      ...extra,
    });
    const items = [chapter, copy('b2', 'lost words', 'two'), copy('b1', 'lost words', 'one'), copy('b3', 'lost words', 'three'), copy('a9', 'other words', 'one'), copy('a1', 'lost words', 'four', { trashed: NOW })];
    expect(twinCopies(items).map((i) => i.id).sort()).toEqual(['b2', 'b3']);
  });

  it.each<[string, [string, string][], string[]]>([
    ['a copy holding a line of its own stays', [['a1', 'one\ntwo'], ['a2', 'one\nthree']], []],
    ['a copy whose lines all show in another copy or the item goes', [['a1', 'one\nshared'], ['a2', 'one\nmore\n\n']], ['a1']],
    ['of two whose lines each show in the other with the item, the higher id goes', [['a1', 'shared\none'], ['a2', 'one\nshared\n']], ['a2']],
    ['a lone copy stays, though its lines all show in the item', [['a1', 'shared']], []],
  ])('whose words all show elsewhere: %s', (_, texts, gone) => {
    const chapter = item('c', 'shared\n');
    const copies = texts.map(([id, text]) => ({ ...makeConflictCopy(chapter, text, HERE, NOW), id }));
    const other = { ...makeConflictCopy(item('d', ''), 'one', HERE, NOW), id: 'x' };
    const items = [chapter, ...copies, other, { ...copies[0], id: 'z', trashed: NOW }];
    expect(supersededCopies(items).map((i) => i.id)).toEqual(gone);
    // Only where one of the item's copies is new: a copy brought back from the trash stays.
    expect(supersededCopies(items, new Set(['a2'])).map((i) => i.id)).toEqual(gone);
    expect(supersededCopies(items, new Set(['x']))).toEqual([]);
  });

  it('keeping both makes the copy an ordinary chapter that goes up again', () => {
    const a = item('a', 'theirs', { seq: 4 });
    const copy = { ...makeConflictCopy(a, 'mine', HERE, NOW), seq: 9, dirty: false };
    const book = mustBeLoaded(settleClash(ws([a, copy]), 'b', copy.id, 'both', NOW + 1).books![0]);
    expect(book.items.map((i) => [i.title, i.body, i.dirty])).toEqual([
      ['', 'theirs', undefined],
      ['', 'mine', true],
    ]);
    expect(clashesOf(book)).toEqual([]);
  });
});
