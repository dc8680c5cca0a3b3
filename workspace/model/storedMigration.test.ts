import 'fake-indexeddb/auto';
import { readFileSync } from 'node:fs';
import { beforeEach, describe, expect, it } from 'vitest';
import { MAX_VERSIONS } from './history';
import type { KeyValue } from './kv';
import { bodyKey, headKey, pieceId, versionPrefix } from './storedLayout';
import type { Book, BookItem, ItemVersion, Workspace } from './types';
import type { MemoryStorage } from './testing/memoryStorage';
import { profile, type Profile } from './testing/pages';
import { countsOf } from './testing/versions';
import type { WorkspaceModel } from './workspace';
import { mustBeLoaded } from './helpers';

/** The book at `index` with its texts, read as opening it would. */
async function loadedAt(m: { store: WorkspaceModel['store'] }, index: number) {
  return mustBeLoaded((await m.store.getState().loadBook(m.store.getState().books[index].id))!);
}

async function loadedAll(m: { store: WorkspaceModel['store'] }) {
  for (const book of m.store.getState().books) await m.store.getState().loadBook(book.id);
  return m.store.getState().books.map(mustBeLoaded);
}


interface Fixture {
  keyval: Record<string, unknown>;
  localStorage: Record<string, string>;
}
const read = (name: string) => JSON.parse(readFileSync(new URL(`./fixtures/${name}`, import.meta.url), 'utf8')) as Fixture;

// Two libraries (the guest's and an account's) as earlier builds stored them,
// each with a journal of the guest's last words: one from before texts were
// keyed by their book, one from before each version had a record of its own
// (with pinned and incoming versions and a full history).
const FIXTURES = [
  { name: 'before texts were keyed by their book', data: read('stored-library.json'), prefix: 'tomewright:platform:v2:', piece: (_book: string, item: string) => item },
  { name: 'before versions had records of their own', data: read('stored-library-head-and-pieces.json'), prefix: 'tomewright:platform:v3:', piece: pieceId },
];
type Layout = (typeof FIXTURES)[number];

type Texts = Map<string, { body: string; versions: ItemVersion[] }>;

/** The words and versions of every item of an owner's library, as the old layout holds them. */
function oldTexts(fx: Layout, owner: string): Texts {
  const head = fx.data.keyval[fx.prefix + owner] as { books: { id: string; items: { id: string }[] }[] };
  const out: Texts = new Map();
  for (const book of head.books) {
    for (const item of book.items) {
      const piece = fx.piece(book.id, item.id);
      out.set(item.id, {
        body: fx.data.keyval[`${fx.prefix}${owner}:body:${piece}`] as string,
        versions: (fx.data.keyval[`${fx.prefix}${owner}:versions:${piece}`] as ItemVersion[] | undefined) ?? [],
      });
    }
  }
  return out;
}

/** Every version of an item, read the one way versions are read, without record keys. */
async function versionsOf(m: WorkspaceModel, bookId: string, item: BookItem): Promise<ItemVersion[]> {
  const { versions } = await m.readVersions(bookId, item, { limit: Infinity });
  return versions.map(({ key: _key, ...v }) => v);
}

async function textsOf(m: WorkspaceModel): Promise<Texts> {
  const out: Texts = new Map();
  for (const book of (await loadedAll(m))) {
    for (const item of book.items) out.set(item.id, { body: item.body, versions: await versionsOf(m, book.id, item) });
  }
  return out;
}

let disk: Profile;
let storage: MemoryStorage;
let inner: KeyValue;
let start: Profile['start'];

beforeEach(() => {
  disk = profile();
  ({ storage, inner, start } = disk);
});

describe.each(FIXTURES)('a library stored $name', (fx) => {
  const oldKeys = async () => (await inner.keys(fx.prefix)).length;
  beforeEach(async () => {
    await inner.batch(Object.entries(fx.data.keyval), []);
  });

  it('comes over with every word and version, and the old keys go in the same write', async () => {
    const m = await start();
    expect(await textsOf(m)).toEqual(oldTexts(fx, 'guest'));
    const versions = [...oldTexts(fx, 'guest').values()].reduce((n, t) => n + t.versions.length, 0);
    expect(versions).toBeGreaterThan(4);
    await m.flushSaves();
    expect(await inner.keys(fx.prefix)).toEqual(await inner.keys(fx.prefix + 'acc-1')); // the account's library waits for its owner
    expect(await inner.keys(fx.prefix + 'acc-1')).toHaveLength(3);

    const again = await start();
    expect(await textsOf(again)).toEqual(oldTexts(fx, 'guest'));
    const guest = (await loadedAll(again));
    expect(guest.map((b) => b.title)).toEqual(['Harbour Lights', 'Winter Letters']);
    const [, letters] = guest;
    expect(letters.items.map((i) => [i.kind, i.title, i.level, i.trashed !== undefined])).toEqual([
      ['chapter', '', undefined, false],
      ['chapter', '', undefined, false],
      ['chapter', '', 2, false],
      ['part', 'New part', undefined, false],
      ['chapter', '__note__', undefined, false],
      ['chapter', '', undefined, true],
    ]);
    const [item] = letters.items;
    const piece = pieceId(letters.id, item.id);
    expect(await inner.get(bodyKey(null, piece))).toBe(item.body);
    // Each version is a record of its own, and none is held in memory after a start.
    expect(await inner.keys(versionPrefix(null, piece))).toHaveLength(oldTexts(fx, 'guest').get(item.id)!.versions.length);
    expect(guest.flatMap((b) => b.items).some((i) => i.history?.fresh)).toBe(false);
  });

  it("lays the old build's journal over it, keyed by book", async () => {
    for (const [key, value] of Object.entries(fx.data.localStorage)) storage.setItem(key, value);
    const m = await start();
    const journal = JSON.parse(fx.data.localStorage['tomewright:journal:guest']) as { versions: Record<string, ItemVersion[]> };
    const texts = await textsOf(m);
    const letters = (await loadedAt(m, 1));
    const mill = letters.items[0];
    expect(mill.body).toContain('Journalled words.');
    const millVersions = texts.get(mill.id)!.versions;
    expect(millVersions).toEqual(journal.versions[fx.piece(letters.id, mill.id)]);
    expect(millVersions.slice(1)).toEqual(oldTexts(fx, 'guest').get(mill.id)!.versions);
    texts.delete(mill.id);
    const untouched = oldTexts(fx, 'guest');
    untouched.delete(mill.id);
    expect(texts).toEqual(untouched);
    await m.flushSaves();
    expect(storage.length).toBe(0);
    const again = await start();
    const reread = (await loadedAt(again, 1)).items[0];
    expect(reread.body).toContain('Journalled words.');
    expect(await versionsOf(again, letters.id, reread)).toEqual(millVersions);
  });

  it("an account's library comes over when the account signs in", async () => {
    const m = await start();
    await m.switchOwner({ id: 'acc-1' });
    expect(await textsOf(m)).toEqual(oldTexts(fx, 'acc-1'));
    await m.flushSaves();
    expect(await oldKeys()).toBe(0);
    expect(await inner.get(headKey('acc-1'))).toMatchObject({ owner: 'acc-1' });
    expect(await textsOf(await start().then(async (g) => (await g.switchOwner({ id: 'acc-1' }), g)))).toEqual(oldTexts(fx, 'acc-1'));
  });

  it('a carrying-over write that fails leaves the old layout whole, and the next start tries again', async () => {
    const refusing: KeyValue = { ...inner, batch: () => Promise.reject(new Error('quota')) };
    const m = await start(refusing);
    await m.flushSaves().catch(() => undefined);
    expect(m.store.getState().saveError).toBe(true);
    expect(await oldKeys()).toBe(Object.keys(fx.data.keyval).length);
    expect(await inner.keys(headKey(null))).toEqual([]);
    const again = await start();
    await again.flushSaves();
    expect(await textsOf(again)).toEqual(oldTexts(fx, 'guest'));
  });
});

describe("a library stored by the build before versions had records of their own", () => {
  const fx = FIXTURES[1];
  beforeEach(async () => {
    await inner.batch(Object.entries(fx.data.keyval), []);
  });

  it('starts without reading a single version, and keeps pinned, incoming and full histories within their bounds', async () => {
    await (await start()).flushSaves();
    const asked: string[] = [];
    const watching: KeyValue = {
      ...inner,
      get: (key) => (asked.push(key), inner.get(key)),
      getMany: (keys) => (asked.push(...keys), inner.getMany(keys)),
      readPrefix: (prefix) => (asked.push(prefix), inner.readPrefix(prefix)),
      keys: (prefix) => (asked.push(prefix), inner.keys(prefix)),
    };
    const m = await start(watching);
    expect(asked.filter((key) => key.includes(':version:'))).toEqual([]);

    const letters = (await loadedAt(m, 1));
    const [mill, town] = letters.items;
    const millVersions = await versionsOf(m, letters.id, mill);
    expect(millVersions.map((v) => v.label)).toEqual(['sync', 'conflict', 'manual', undefined, undefined, undefined]);
    expect(mill.history).toMatchObject({ own: 4, auto: 3, incoming: 1, pinned: 1 });
    expect(town.history).toMatchObject({ own: MAX_VERSIONS, auto: MAX_VERSIONS });

    // The Versions tab reads a page at a time.
    const first = await m.readVersions(letters.id, town);
    expect(first.versions).toHaveLength(20);
    expect(first.more).toBe(true);
    const second = await m.readVersions(letters.id, town, { before: first.versions.at(-1)!.key });
    expect(second.versions).toHaveLength(20);
    expect(second.more).toBe(false);
    const all = oldTexts(fx, 'guest').get(town.id)!.versions;
    expect([...first.versions, ...second.versions].map((v) => v.body)).toEqual(all.map((v) => v.body));

    // One more version: the oldest automatic one goes, on disk as well.
    m.store.getState().openBook(letters.id);
    m.store.getState().setActive(town.id);
    m.store.getState().snapshot(town.id, 'manual');
    const now = (await loadedAt(m, m.store.getState().books.findIndex((b) => b.id === letters.id))).items[1];
    expect(now.history).toMatchObject({ own: MAX_VERSIONS, auto: MAX_VERSIONS - 1 });
    const shown = await versionsOf(m, letters.id, now);
    expect(shown.map((v) => v.body)).toEqual([town.body, ...all.slice(0, MAX_VERSIONS - 1).map((v) => v.body)]);
    await m.flushSaves();
    expect(await inner.keys(versionPrefix(null, pieceId(letters.id, town.id)))).toHaveLength(MAX_VERSIONS);
    const again = await start();
    expect(await versionsOf(again, letters.id, (await loadedAt(again, 1)).items[1])).toEqual(shown);
  });
});

describe('two books holding an item of the same id', () => {
  beforeEach(async () => {
    await inner.batch(Object.entries(FIXTURES[0].data.keyval), []);
  });

  /** Puts a chapter with `id` into a second book, as a stray remote answer would. */
  function intrude(m: WorkspaceModel, id: string, body: string): Book {
    const intruder: Book = {
      id: 'other-book',
      title: 'Other',
      author: '',
      created: 0,
      activeId: id,
      items: [{ id, kind: 'chapter', title: '', body, updated: 0 }],
    };
    m.store.patch((s) => ({ books: [...s.books, intruder] }));
    return intruder;
  }

  it('keep their own texts on disk, and purging one leaves the other', async () => {
    const m = await start();
    await m.flushSaves();
    const mine = (await loadedAt(m, 1));
    const chapter = mine.items[0];
    intrude(m, chapter.id, 'not my words');
    await m.flushSaves();
    const versions = await versionsOf(m, mine.id, chapter);
    expect(versions.length).toBeGreaterThan(0);
    let again = await start();
    let loaded = (await loadedAll(again));
    expect(loaded[1].items[0]).toMatchObject({ body: chapter.body, history: countsOf(chapter) });
    expect(await versionsOf(again, mine.id, loaded[1].items[0])).toEqual(versions);
    expect(loaded[2].items[0].body).toBe('not my words');

    m.store.patch((s) => ({ books: s.books.filter((b) => b.id !== 'other-book') }));
    await m.flushSaves();
    again = await start();
    loaded = (await loadedAll(again));
    expect(loaded[1].items[0]).toMatchObject({ body: chapter.body, history: countsOf(chapter) });
    expect(await versionsOf(again, mine.id, loaded[1].items[0])).toEqual(versions);
  });

  it('a book held twice keeps its text when one copy goes', async () => {
    const m = await start();
    await m.flushSaves();
    const book = (await loadedAt(m, 0));
    m.store.patch((s) => ({ books: [...s.books, { ...book, title: 'twin' }] }));
    await m.flushSaves();
    m.store.patch((s) => ({ books: s.books.filter((b) => b.title !== 'twin') }));
    await m.flushSaves();
    expect((await loadedAt(await start(), 0)).items[0].body).toBe(book.items[0].body);
  });
});

// Keeps the helpers honest: each fixture really is in its old layout.
it('the fixtures hold their layouts only', () => {
  const [itemKeyed, headAndPieces] = FIXTURES.map((f) => f.data);
  const keys = Object.keys(itemKeyed.keyval);
  expect(keys.every((k) => k.startsWith(FIXTURES[0].prefix))).toBe(true);
  expect(keys.filter((k) => k.includes(':body:')).every((k) => !k.split(':body:')[1].includes('/'))).toBe(true);
  expect(JSON.parse(itemKeyed.localStorage['tomewright:journal:guest']) as Workspace).not.toHaveProperty('pieces');
  const later = Object.keys(headAndPieces.keyval);
  expect(later.every((k) => k.startsWith(FIXTURES[1].prefix))).toBe(true);
  expect(later.filter((k) => k.includes(':versions:'))).not.toHaveLength(0);
  expect(JSON.parse(headAndPieces.localStorage['tomewright:journal:guest'])).toMatchObject({ pieces: 'book' });
  expect(JSON.parse(headAndPieces.localStorage['tomewright:journal:guest'])).not.toHaveProperty('versionRecords');
});
