import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { readFileSync } from 'node:fs';
import { beforeEach, describe, expect, it } from 'vitest';
import { createKeyValue, type KeyValue } from './kv';
import { bodyKey, headKey, pieceId, versionsKey } from './storedLayout';
import type { Book, BookItem, ItemVersion, Workspace } from './types';
import { MemoryStorage } from './testing/memoryStorage';
import { createWorkspaceModel, type WorkspaceModel } from './workspace';

// Two libraries (the guest's and an account's) as the build before texts were
// keyed by book stored them, with a journal of the guest's last words.
const fixture = JSON.parse(readFileSync(new URL('./fixtures/stored-library.json', import.meta.url), 'utf8')) as {
  keyval: Record<string, unknown>;
  localStorage: Record<string, string>;
};
const OLD = 'tomewright:platform:v2:';

/** The words and versions of every item of an owner's library, as the old layout holds them. */
function oldTexts(owner: string): Map<string, { body: string; versions: ItemVersion[] }> {
  const head = fixture.keyval[OLD + owner] as { books: { items: { id: string }[] }[] };
  const out = new Map<string, { body: string; versions: ItemVersion[] }>();
  for (const book of head.books) {
    for (const item of book.items) {
      out.set(item.id, {
        body: fixture.keyval[`${OLD}${owner}:body:${item.id}`] as string,
        versions: fixture.keyval[`${OLD}${owner}:versions:${item.id}`] as ItemVersion[],
      });
    }
  }
  return out;
}

function textsOf(books: Book[]): Map<string, { body: string; versions: ItemVersion[] }> {
  return new Map(books.flatMap((b) => b.items.map((i: BookItem) => [i.id, { body: i.body, versions: i.versions }] as const)));
}

let factory: IDBFactory;
let storage: MemoryStorage;
let inner: KeyValue;

beforeEach(async () => {
  factory = new IDBFactory();
  storage = new MemoryStorage();
  inner = createKeyValue(() => factory);
  await inner.batch(Object.entries(fixture.keyval), []);
});

async function start(kv: KeyValue = inner): Promise<WorkspaceModel> {
  const m = createWorkspaceModel(kv, { storage: () => storage });
  await m.store.getState().init();
  return m;
}

const oldKeys = async () => (await inner.keys(OLD)).length;

describe('a library stored before texts were keyed by their book', () => {
  it('comes over with every word and version, and the old keys go in the same write', async () => {
    const m = await start();
    expect(textsOf(m.store.getState().books)).toEqual(oldTexts('guest'));
    const versions = [...oldTexts('guest').values()].reduce((n, t) => n + t.versions.length, 0);
    expect(versions).toBeGreaterThan(4);
    await m.flushSaves();
    expect(await inner.keys(OLD)).toEqual((await inner.keys(OLD + 'acc-1')).slice()); // the account's library waits for its owner
    expect(await inner.keys(OLD + 'acc-1')).toHaveLength(3);

    const again = await start();
    expect(textsOf(again.store.getState().books)).toEqual(oldTexts('guest'));
    const guest = again.store.getState().books;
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
    expect(await inner.get(bodyKey(null, pieceId(letters.id, item.id)))).toBe(item.body);
    expect(await inner.get(versionsKey(null, pieceId(letters.id, item.id)))).toEqual(item.versions);
  });

  it("lays the old build's journal over it, keyed by book", async () => {
    for (const [key, value] of Object.entries(fixture.localStorage)) storage.setItem(key, value);
    const m = await start();
    const journal = JSON.parse(fixture.localStorage['tomewright:journal:guest']) as { versions: Record<string, ItemVersion[]> };
    const texts = textsOf(m.store.getState().books);
    const mill = m.store.getState().books[1].items[0];
    expect(mill.body).toContain('Journalled words.');
    expect(mill.versions).toEqual(journal.versions[mill.id]);
    expect(mill.versions.slice(1)).toEqual(oldTexts('guest').get(mill.id)!.versions);
    texts.delete(mill.id);
    const untouched = oldTexts('guest');
    untouched.delete(mill.id);
    expect(texts).toEqual(untouched);
    await m.flushSaves();
    expect(storage.length).toBe(0);
    expect((await start()).store.getState().books[1].items[0].body).toContain('Journalled words.');
  });

  it("an account's library comes over when the account signs in", async () => {
    const m = await start();
    await m.switchOwner({ id: 'acc-1' });
    expect(textsOf(m.store.getState().books)).toEqual(oldTexts('acc-1'));
    await m.flushSaves();
    expect(await oldKeys()).toBe(0);
    expect(await inner.get(headKey('acc-1'))).toMatchObject({ owner: 'acc-1' });
  });

  it('a carrying-over write that fails leaves the old layout whole, and the next start tries again', async () => {
    const refusing: KeyValue = { ...inner, batch: () => Promise.reject(new Error('quota')) };
    const m = await start(refusing);
    await m.flushSaves().catch(() => undefined);
    expect(m.store.getState().saveError).toBe(true);
    expect(await oldKeys()).toBe(Object.keys(fixture.keyval).length);
    expect(await inner.keys(headKey(null))).toEqual([]);
    const again = await start();
    await again.flushSaves();
    expect(textsOf(again.store.getState().books)).toEqual(oldTexts('guest'));
  });
});

describe('two books holding an item of the same id', () => {
  /** Puts a chapter with `id` into a second book, as a stray remote answer would. */
  function intrude(m: WorkspaceModel, id: string, body: string): Book {
    const intruder: Book = {
      id: 'other-book',
      title: 'Other',
      author: '',
      created: 0,
      activeId: id,
      items: [{ id, kind: 'chapter', title: '', body, updated: 0, versions: [] }],
    };
    m.store.patch((s) => ({ books: [...s.books, intruder] }));
    return intruder;
  }

  it('keep their own texts on disk, and purging one leaves the other', async () => {
    const m = await start();
    await m.flushSaves();
    const mine = m.store.getState().books[1];
    const chapter = mine.items[0];
    intrude(m, chapter.id, 'not my words');
    await m.flushSaves();
    let loaded = (await start()).store.getState().books;
    expect(loaded[1].items[0]).toMatchObject({ body: chapter.body, versions: chapter.versions });
    expect(loaded[2].items[0].body).toBe('not my words');

    m.store.patch((s) => ({ books: s.books.filter((b) => b.id !== 'other-book') }));
    await m.flushSaves();
    loaded = (await start()).store.getState().books;
    expect(loaded[1].items[0]).toMatchObject({ body: chapter.body, versions: chapter.versions });
  });

  it('a book held twice keeps its text when one copy goes', async () => {
    const m = await start();
    await m.flushSaves();
    const book = m.store.getState().books[0];
    m.store.patch((s) => ({ books: [...s.books, { ...book, title: 'twin' }] }));
    await m.flushSaves();
    m.store.patch((s) => ({ books: s.books.filter((b) => b.title !== 'twin') }));
    await m.flushSaves();
    expect((await start()).store.getState().books[0].items[0].body).toBe(book.items[0].body);
  });
});

// Keeps the helper honest: the fixture really is in the old layout.
it('the fixture holds item-keyed texts only', () => {
  const keys = Object.keys(fixture.keyval);
  expect(keys.every((k) => k.startsWith(OLD))).toBe(true);
  expect(keys.filter((k) => k.includes(':body:')).every((k) => !k.split(':body:')[1].includes('/'))).toBe(true);
  expect(JSON.parse(fixture.localStorage['tomewright:journal:guest']) as Workspace).not.toHaveProperty('pieces');
});
