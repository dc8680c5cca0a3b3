import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { newItem } from './helpers';
import { createKeyValue, type KeyValue } from './kv';
import { workspaceKey } from './persistence';
import type { Workspace } from './types';
import { createWorkspaceModel, type WorkspaceModel } from './workspace';

const GUEST = workspaceKey(null);

/** The real key-value store over an in-memory IndexedDB, with writes counted and failures switchable. */
function recordingKv() {
  const inner = createKeyValue(() => factory);
  const writes: { key: string; value: unknown }[] = [];
  const failing = { set: false, get: false };
  const backup = () => writes.find((w) => w.key.startsWith('tomewright:backup:guest:'))?.value;
  const kv: KeyValue = {
    get: (key) => (failing.get ? Promise.reject(new Error('read failed')) : inner.get(key)),
    set: (key, value) => {
      if (failing.set) return Promise.reject(new Error('quota'));
      writes.push({ key, value });
      return inner.set(key, value);
    },
    del: (key) => inner.del(key),
  };
  return { kv, inner, writes, failing, backup };
}

let factory: IDBFactory;
let address: { search: string; replaced: string | null };

function model(kv: KeyValue): WorkspaceModel {
  return createWorkspaceModel(kv, () => ({ search: address.search, replace: (s) => void (address.replaced = s) }));
}

/** Lets IndexedDB's own callbacks run between fake-timer steps. */
const settle = () => new Promise((done) => setImmediate(done));
async function advance(ms: number) {
  await vi.advanceTimersByTimeAsync(ms);
  for (let i = 0; i < 5; i++) await settle();
}

beforeEach(() => {
  factory = new IDBFactory();
  address = { search: '', replaced: null };
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'], now: Date.UTC(2026, 5, 1, 12) });
});
afterEach(() => vi.useRealTimers());

async function readyModel() {
  const rec = recordingKv();
  const m = model(rec.kv);
  await m.store.getState().init();
  m.store.getState().addBook();
  await advance(600);
  rec.writes.length = 0;
  return { ...rec, m, itemId: m.store.getState().books[0].activeId };
}

describe('save timing', () => {
  it('typing steadily writes once per 600 ms window, not once at the end', async () => {
    const { m, writes, itemId } = await readyModel();
    for (let t = 0; t < 3000; t += 100) {
      m.store.getState().setBody(itemId, `text ${t}`);
      await advance(100);
    }
    await advance(600);
    expect(writes.length).toBeGreaterThanOrEqual(5);
    expect(writes.length).toBeLessThanOrEqual(6);
    expect((writes.at(-1)!.value as Workspace).books[0].items[0].body).toBe('text 2900');
    expect(m.store.getState().saving).toBe(false);
  });

  it('two changes 100 ms apart give one write that holds both', async () => {
    const { m, writes, itemId } = await readyModel();
    m.store.getState().setBody(itemId, 'one');
    await advance(100);
    m.store.getState().updateBook(m.store.getState().books[0].id, { title: 'Both' });
    await advance(600);
    expect(writes).toHaveLength(1);
    const saved = writes[0].value as Workspace;
    expect(saved.books[0].title).toBe('Both');
    expect(saved.books[0].items[0].body).toBe('one');
    expect(Object.keys(saved).sort()).toEqual(['activeBookId', 'books', 'daily', 'deletedBooks', 'driveTrash', 'owner', 'settings']);
  });

  it('hiding the page starts the pending write at once', async () => {
    const { m, writes, itemId } = await readyModel();
    m.store.getState().setBody(itemId, 'before hiding');
    await advance(200);
    void m.flushSaves();
    await advance(0);
    expect(writes).toHaveLength(1);
    await advance(600);
    expect(writes).toHaveLength(1);
  });

  it('a failed write shows the failure, keeps the text, and the next good write clears it', async () => {
    const { m, failing, itemId, inner } = await readyModel();
    failing.set = true;
    m.store.getState().setBody(itemId, 'kept in memory');
    await advance(600);
    expect(m.store.getState()).toMatchObject({ saving: false, saveError: true });
    failing.set = false;
    m.store.getState().setBody(itemId, 'kept in memory, and saved');
    expect(m.store.getState().saveError).toBe(false);
    await advance(600);
    expect(m.store.getState()).toMatchObject({ saving: false, saveError: false });
    expect(((await inner.get(GUEST)) as Workspace).books[0].items[0].body).toBe('kept in memory, and saved');
  });

  it('a write that finishes while a newer change waits for its turn does not report the text as saved', async () => {
    const rec = recordingKv();
    let hold: Promise<void> | undefined;
    let release = () => undefined as void;
    const kv: KeyValue = {
      ...rec.kv,
      set: async (key, value) => {
        if (hold) await hold;
        return rec.kv.set(key, value);
      },
    };
    const m = model(kv);
    await m.store.getState().init();
    m.store.getState().addBook();
    await advance(600);
    const itemId = m.store.getState().books[0].activeId;
    hold = new Promise((done) => (release = done));
    m.store.getState().setBody(itemId, 'first');
    await advance(600); // the write of "first" is under way
    m.store.getState().setBody(itemId, 'first and second');
    hold = undefined;
    release();
    await advance(0);
    expect(m.store.getState().saving).toBe(true);
    await advance(600);
    expect(m.store.getState()).toMatchObject({ saving: false, saveError: false });
    expect(((await rec.inner.get(GUEST)) as Workspace).books[0].items[0].body).toBe('first and second');
  });

  it('an older write that fails after a newer one started does not show the failure', async () => {
    const rec = recordingKv();
    let rejectFirst: (e: Error) => void = () => undefined;
    let calls = 0;
    const kv: KeyValue = {
      ...rec.kv,
      set: (key, value) => (++calls === 1 ? new Promise((_, reject) => (rejectFirst = reject)) : rec.kv.set(key, value)),
    };
    const m = model(kv);
    await m.store.getState().init();
    m.store.getState().addBook();
    await advance(600); // first write hangs
    m.store.getState().setSettings({ fontSize: 22 });
    await advance(600); // second write queued behind the first
    rejectFirst(new Error('late failure'));
    await advance(0);
    expect(m.store.getState()).toMatchObject({ saving: false, saveError: false });
  });
});

describe('loading', () => {
  it('fills in what older records lack and migrates old values', async () => {
    const { kv, inner } = recordingKv();
    await inner.set(GUEST, {
      books: [],
      activeBookId: null,
      settings: { theme: 'green', lang: 'es', fontSize: 24 },
      daily: { date: '2020-01-01', words: 40 },
    });
    const m = model(kv);
    await m.store.getState().init();
    const s = m.store.getState();
    expect(s.ready).toBe(true);
    expect(s.settings).toMatchObject({ theme: 'light', fontSize: 24, dailyGoal: 500, customBg: '#F4F0FF' });
    expect(['ar', 'ota', 'tr', 'ku', 'en', 'de', 'fr', 'ru', 'ja']).toContain(s.settings.lang);
    expect(s.settings.lang).not.toBe('es');
    expect(s.daily).toEqual({ date: '2026-06-01', words: 0 });
    expect(s).toMatchObject({ deletedBooks: [], driveTrash: [], owner: null });
  });

  it.each([
    ['?lang=de&x=1', 'de', '?x=1'], ['?lang=ota', 'ota', ''],
    ['?lang=xx', null, null],
  ])('address %s', async (search, lang, replaced) => {
    address.search = search;
    const { kv, inner } = recordingKv();
    const m = model(kv);
    await m.store.getState().init();
    if (lang) {
      expect(m.store.getState().settings.lang).toBe(lang);
      expect(address.replaced).toBe(replaced);
      await advance(600);
      expect(((await inner.get(GUEST)) as Workspace).settings.lang).toBe(lang);
    } else {
      expect(address.replaced).toBeNull();
    }
  });

  it('a damaged record is kept aside before the first save and what can be read is loaded', async () => {
    const { kv, inner, backup } = recordingKv();
    const good = { id: 'b1', title: 'Good', author: '', created: 1, activeId: 'i1', items: [{ ...newItem('chapter', '', '# Kept'), id: 'i1' }] };
    const damaged = { books: [good, 'junk', { id: 'b2', title: 'Half', items: [{ body: 'no id' }, { id: 'i2', body: '# Two' }] }], activeBookId: 7 };
    await inner.set(GUEST, damaged);
    const m = model(kv);
    await expect(m.store.getState().init()).resolves.toBeUndefined();
    const s = m.store.getState();
    expect(s.books.map((b) => b.title)).toEqual(['Good', 'Half']);
    expect(s.books[1].items.map((i) => i.id)).toEqual(['i2']);
    expect(s.activeBookId).toBeNull();
    s.setSettings({ fontSize: 18 });
    await advance(600);
    expect(backup()).toEqual(damaged);
    expect(((await inner.get(GUEST)) as Workspace).books).toHaveLength(2);
  });

  it.each([['not an object', 'a string'], ['books not a list', { books: { a: 1 }, settings: {} }]])(
    'a record that is %s never throws and is kept aside',
    async (_name, raw) => {
      const { kv, inner, backup } = recordingKv();
      await inner.set(GUEST, raw);
      const m = model(kv);
      await m.store.getState().init();
      expect(m.store.getState()).toMatchObject({ ready: true, books: [] });
      m.store.getState().addBook();
      await advance(600);
      expect(backup()).toEqual(raw);
    },
  );

  it('a record that could not be read is never written over blindly', async () => {
    const { kv, inner, failing, backup } = recordingKv();
    await inner.set(GUEST, { books: [{ id: 'old', title: 'Years of work', items: [], activeId: '' }] });
    failing.get = true;
    const m = model(kv);
    await m.store.getState().init();
    expect(m.store.getState()).toMatchObject({ ready: true, books: [] });
    m.store.getState().addBook();
    await advance(600);
    // Still unreadable: the write fails rather than replace what could not be read.
    expect(m.store.getState().saveError).toBe(true);
    expect(((await inner.get(GUEST)) as Workspace).books[0].title).toBe('Years of work');
    failing.get = false;
    m.store.getState().setSettings({ fontSize: 18 });
    await advance(600);
    expect(m.store.getState().saveError).toBe(false);
    expect((backup() as Workspace).books[0].title).toBe('Years of work');
  });
});

describe('switching owners', () => {
  it('an account without a record starts empty with the guest settings; signing out brings the guest books back', async () => {
    const { m, inner } = await readyModel();
    m.store.getState().setSettings({ fontSize: 26 });
    const guestBooks = m.store.getState().books;
    const generation = m.ownerGeneration();
    const tick = m.store.getState().remoteTick;

    await m.switchOwner({ id: 'acc-1' });
    let s = m.store.getState();
    expect(s).toMatchObject({ owner: 'acc-1', books: [], ready: true, account: { id: 'acc-1' }, sync: { status: 'idle', last: null } });
    expect(s.settings.fontSize).toBe(26);
    expect(s.remoteTick).toBe(tick + 1);
    expect(m.ownerGeneration()).toBe(generation + 1);
    expect(((await inner.get(GUEST)) as Workspace).settings.fontSize).toBe(26);

    s.addBook();
    await advance(600);
    expect(((await inner.get(workspaceKey('acc-1'))) as Workspace).books).toHaveLength(1);

    await m.switchOwner(null);
    s = m.store.getState();
    expect(s.books.map((b) => b.id)).toEqual(guestBooks.map((b) => b.id));
    expect(s).toMatchObject({ owner: null, account: null, sync: { status: 'off' } });

    await m.switchOwner({ id: 'acc-1' });
    expect(m.store.getState().books).toHaveLength(1);
  });

  it('switching to the owner already held only sets the account', async () => {
    const { m } = await readyModel();
    const books = m.store.getState().books;
    await m.switchOwner(null);
    expect(m.store.getState().books).toBe(books);
    expect(m.ownerGeneration()).toBe(0);
  });

  it('a failed switch keeps the outgoing Workspace and reports the failure', async () => {
    const { m, failing } = await readyModel();
    const books = m.store.getState().books;
    failing.set = true;
    await expect(m.switchOwner({ id: 'acc-2' })).rejects.toThrow('quota');
    expect(m.store.getState()).toMatchObject({ ready: true, saveError: true, owner: null });
    expect(m.store.getState().books).toBe(books);
    failing.set = false;
    await m.switchOwner({ id: 'acc-2' });
    expect(m.store.getState().owner).toBe('acc-2');
  });
});
