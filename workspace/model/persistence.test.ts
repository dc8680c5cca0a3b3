import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { newItem } from './helpers';
import { journalKey } from './journal';
import { createKeyValue, type KeyValue } from './kv';
import { legacyKey } from './loadOwner';
import { bodyKey, headKey, pieceId, versionPrefix } from './storedLayout';
import type { Book, ItemVersion, Workspace } from './types';
import { MemoryStorage } from './testing/memoryStorage';
import { createWorkspaceModel, type WorkspaceModel } from './workspace';
import { mustBeLoaded } from './helpers';

const GUEST = headKey(null);

interface Gate {
  promise: Promise<void>;
  open(): void;
}
const gate = (): Gate => {
  let open!: () => void;
  const promise = new Promise<void>((done) => (open = done));
  return { promise, open };
};

/** The real key-value store over an in-memory IndexedDB, with writes counted, held or refused. */
function recordingKv() {
  const inner = createKeyValue(() => factory);
  const writes: { puts: readonly (readonly [string, unknown])[]; dels: readonly string[] }[] = [];
  const failing = { write: false, read: false, once: false };
  const hold: { gate?: Gate } = {};
  const kv: KeyValue = {
    ...inner,
    get: (key) => (failing.read ? Promise.reject(new Error('read failed')) : inner.get(key)),
    readPrefix: (prefix) => (failing.read ? Promise.reject(new Error('read failed')) : inner.readPrefix(prefix)),
    batch: async (puts, dels, delPrefixes) => {
      if (hold.gate) await hold.gate.promise;
      if (failing.write || failing.once) {
        failing.once = false;
        throw new Error('quota');
      }
      writes.push({ puts, dels });
      return inner.batch(puts, dels, delPrefixes);
    },
  };
  return { kv, inner, writes, failing, hold };
}

/** The guest's Workspace as the database holds it, put together from its head and pieces. */
async function storedGuest(inner: KeyValue): Promise<Workspace & { stamp: number }> {
  const values = await inner.readPrefix(GUEST);
  const head = values.get(GUEST) as Workspace & { stamp: number };
  return {
    ...head,
    books: head.books.map((b) => ({
      ...b,
      items: b.items.map((i) => ({
        ...i,
        body: values.get(bodyKey(null, pieceId(b.id, i.id))) as string,
        versions: [...values.keys()].filter((k) => k.startsWith(versionPrefix(null, pieceId(b.id, i.id)))).sort().reverse().map((k) => values.get(k) as ItemVersion),
      })),
    })),
  };
}

const backups = async (inner: KeyValue) => inner.readPrefix('tomewright:backup:');

let factory: IDBFactory;
let storage: MemoryStorage;
let address: { search: string; replaced: string | null };

function model(kv: KeyValue): WorkspaceModel {
  return createWorkspaceModel(kv, {
    address: () => ({ search: address.search, replace: (s: string) => void (address.replaced = s) }),
    storage: () => storage,
  });
}

/** Lets IndexedDB's own callbacks run between fake-timer steps. */
const settle = () => new Promise((done) => setImmediate(done));
async function advance(ms: number) {
  await vi.advanceTimersByTimeAsync(ms);
  for (let i = 0; i < 5; i++) await settle();
}
/** Waits for a real completion, letting timers run meanwhile. */
async function until(condition: () => boolean | Promise<boolean>) {
  for (let i = 0; i < 200 && !(await condition()); i++) await advance(10);
  expect(await condition()).toBe(true);
}

beforeEach(() => {
  factory = new IDBFactory();
  storage = new MemoryStorage();
  address = { search: '', replaced: null };
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'], now: Date.UTC(2026, 5, 1, 12) });
});
afterEach(() => vi.useRealTimers());

async function readyModel() {
  const rec = recordingKv();
  const m = model(rec.kv);
  await m.store.getState().init();
  m.store.getState().addBook();
  await m.flushSaves();
  rec.writes.length = 0;
  const [book] = m.store.getState().books;
  return { ...rec, m, itemId: book.activeId, piece: pieceId(book.id, book.activeId) };
}

const typed = (m: WorkspaceModel, itemId: string, body: string) => m.store.getState().setBody(itemId, body);

describe('save timing', () => {
  it('typing steadily writes once per 600 ms window, not once at the end', async () => {
    const { m, writes, itemId, inner } = await readyModel();
    for (let t = 0; t < 3000; t += 100) {
      typed(m, itemId, `text ${t}`);
      await advance(100);
    }
    await advance(600);
    expect(writes.length).toBeGreaterThanOrEqual(5);
    expect(writes.length).toBeLessThanOrEqual(6);
    expect(mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body).toBe('text 2900');
    expect(m.store.getState().saving).toBe(false);
  });

  it('a write puts only what changed: one body and the head, never the other books', async () => {
    const { m, writes, itemId, piece, inner } = await readyModel();
    m.store.getState().addBook();
    await m.flushSaves();
    m.store.getState().openBook(m.store.getState().books[1].id);
    writes.length = 0;
    typed(m, itemId, 'one');
    await advance(100);
    m.store.getState().updateBook(m.store.getState().books[1].id, { title: 'Both' });
    await advance(600);
    expect(writes).toHaveLength(1);
    const [version, ...rest] = writes[0].puts.map(([key]) => key).sort().reverse();
    expect(rest).toEqual([bodyKey(null, piece), GUEST]);
    expect(version.startsWith(versionPrefix(null, piece))).toBe(true);
    const saved = await storedGuest(inner);
    expect(saved.books[1]).toMatchObject({ title: 'Both' });
    expect(mustBeLoaded(saved.books[1]).items[0].body).toBe('one');
    expect(Object.keys(saved).sort()).toEqual(['activeBookId', 'books', 'daily', 'deletedBooks', 'driveGone', 'driveTrash', 'excerpts', 'owner', 'settings', 'stamp', 'takenBookDeletions', 'words']);
  });

  it('hiding the page starts the pending write at once', async () => {
    const { m, writes, itemId } = await readyModel();
    typed(m, itemId, 'before hiding');
    await advance(200);
    m.pageHidden();
    await advance(0);
    expect(writes).toHaveLength(1);
    await advance(600);
    expect(writes).toHaveLength(1);
  });

  it('with slow storage, changes made during a write collapse into one write of the newest text', async () => {
    const { m, writes, itemId, inner, kv } = await readyModel();
    // Every write takes a second, as on a busy disk.
    const slow: KeyValue = { ...kv, batch: async (...args) => (await new Promise((r) => setTimeout(r, 1000)), kv.batch(...args)) };
    const m2 = model(slow);
    await m2.store.getState().init();
    writes.length = 0;
    const id = m2.store.getState().books[0].activeId;
    for (let t = 0; t < 30_000; t += 100) {
      typed(m2, id, `text ${t}`);
      await advance(100);
    }
    // Once per second at most, not once per 600 ms window piling up behind each other.
    expect(writes.length).toBeLessThanOrEqual(31);
    await until(async () => mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body === 'text 29900');
    expect(m2.store.getState()).toMatchObject({ saving: false, saveError: false });
    void m;
    void itemId;
  });

  it('a failed write shows the failure, keeps the text, and the next good write clears it', async () => {
    const { m, failing, itemId, inner } = await readyModel();
    failing.write = true;
    typed(m, itemId, 'kept in memory');
    await advance(600);
    expect(m.store.getState()).toMatchObject({ saving: false, saveError: true });
    failing.write = false;
    typed(m, itemId, 'kept in memory, and saved');
    expect(m.store.getState().saveError).toBe(false);
    await advance(600);
    expect(m.store.getState()).toMatchObject({ saving: false, saveError: false });
    expect(mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body).toBe('kept in memory, and saved');
  });

  it('a write that finishes while a newer change waits does not report the text as saved', async () => {
    const { m, hold, itemId, inner } = await readyModel();
    hold.gate = gate();
    typed(m, itemId, 'first');
    await advance(600); // the write of "first" is under way
    typed(m, itemId, 'first and second');
    const held = hold.gate;
    hold.gate = undefined;
    held.open();
    await advance(0);
    expect(m.store.getState().saving).toBe(true);
    await advance(600);
    expect(m.store.getState()).toMatchObject({ saving: false, saveError: false });
    expect(mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body).toBe('first and second');
  });

  it('an older write that fails after a newer one was asked for does not show the failure', async () => {
    const { m, hold, failing, itemId } = await readyModel();
    hold.gate = gate();
    failing.once = true;
    typed(m, itemId, 'first');
    await advance(600); // first write waits at the gate and will fail
    m.store.getState().setSettings({ fontSize: 22 });
    await advance(600); // a second write is asked for behind it
    const held = hold.gate;
    hold.gate = undefined;
    held.open();
    await until(() => !m.store.getState().saving);
    expect(m.store.getState().saveError).toBe(false);
  });
});

describe('loading', () => {
  it('an older single record is filled in, carried over to pieces, and kept under a backup key', async () => {
    const { kv, inner } = recordingKv();
    const chapter = { ...newItem('chapter', '', '# Old words'), id: 'i1', versions: [{ t: 5, body: '# Older' }] };
    const old = {
      books: [{ id: 'b1', title: 'Kept', author: '', created: 1, activeId: 'i1', items: [chapter] }],
      activeBookId: null,
      settings: { theme: 'green', lang: 'es', fontSize: 24 },
      daily: { date: '2020-01-01', words: 40 },
    };
    await inner.set(legacyKey(null), old);
    const m = model(kv);
    await m.store.getState().init();
    const s = m.store.getState();
    expect(s.ready).toBe(true);
    expect(s.settings).toMatchObject({ theme: 'light', fontSize: 24, dailyGoal: 500, customBg: '#F4F0FF' });
    expect(s.settings.lang).not.toBe('es');
    expect(s.daily).toEqual({ date: '2026-06-01', words: 0 });
    expect(s).toMatchObject({ deletedBooks: [], driveTrash: [], owner: null });
    await m.flushSaves();
    expect(await inner.get(legacyKey(null))).toBeUndefined();
    expect([...(await backups(inner)).values()]).toEqual([old]);
    const saved = await storedGuest(inner);
    expect(saved.books[0].items[0]).toMatchObject({ body: '# Old words', versions: [{ t: 5, body: '# Older' }] });
    expect(m.store.getState().saving).toBe(false);
  });

  it.each([
    ['?lang=de&x=1', 'de', '?x=1'],
    ['?lang=ota', 'ota', ''],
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
      expect((await storedGuest(inner)).settings.lang).toBe(lang);
    } else {
      expect(address.replaced).toBeNull();
    }
  });

  it('speaks the asked language while the library is still out of reach, and saves it once read', async () => {
    address.search = '?lang=ar';
    const { kv, inner } = recordingKv();
    let release!: () => void;
    const held = new Promise<void>((done) => (release = done));
    const m = model({ ...kv, readPrefix: async (prefix) => (await held, kv.readPrefix(prefix)) });
    const started = m.store.getState().init();
    await settle();
    expect(m.store.getState()).toMatchObject({ ready: false, settings: { lang: 'ar' } });
    release();
    await started;
    expect(address.replaced).toBe('');
    await advance(600);
    expect((await storedGuest(inner)).settings.lang).toBe('ar');
  });

  it('a damaged record is loaded as far as it can be read and kept aside', async () => {
    const { kv, inner } = recordingKv();
    const good = {
      id: 'b1',
      title: 'Good',
      author: '',
      created: 1,
      activeId: 'i1',
      items: [{ ...newItem('chapter', '', '# Kept'), id: 'i1', target: 3000 }, { ...newItem('chapter', '', '# Odd target'), id: 'i3', target: 'lots' }],
    };
    const half = { id: 'b2', title: 'Half', contact: { street: 'not lines' }, items: [{ body: 'no id' }, { id: 'i2', body: '# Two' }] };
    const damaged = { books: [good, 'junk', half], activeBookId: 7 };
    await inner.set(legacyKey(null), damaged);
    const m = model(kv);
    await expect(m.store.getState().init()).resolves.toBeUndefined();
    const s = m.store.getState();
    expect(s.books.map((b) => b.title)).toEqual(['Good', 'Half']);
    expect(s.books[1].items.map((i) => i.id)).toEqual(['i2']);
    expect(s.books[1]).not.toHaveProperty('contact');
    // A target that is no number of words is no target; a sound one stays.
    expect(s.books[0].items.map((i) => i.target)).toEqual([3000, undefined]);
    expect(s.activeBookId).toBeNull();
    await m.flushSaves();
    expect([...(await backups(inner)).values()]).toEqual([damaged]);
    expect((await storedGuest(inner)).books).toHaveLength(2);
  });

  it('a damaged piece is kept aside in the same write that first puts over it', async () => {
    const { m, inner, itemId, piece } = await readyModel();
    await inner.set(bodyKey(null, piece), { not: 'a body' });
    const again = model(recordingKv().kv);
    await again.store.getState().init();
    expect(mustBeLoaded(again.store.getState().books[0]).items[0].body).toBe('');
    expect((await backups(inner)).size).toBe(0);
    typed(again, itemId, 'new words');
    await again.flushSaves();
    expect([...(await backups(inner)).values()]).toEqual([{ not: 'a body' }]);
    expect(mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body).toBe('new words');
    void m;
  });

  it('a library that could not be read at start is read again before the first write and keeps what this session added', async () => {
    const { kv, inner, failing } = recordingKv();
    const years = { id: 'old', title: 'Years of work', author: '', created: 1, activeId: 'c', items: [{ ...newItem('chapter', '', '# Long'), id: 'c' }] };
    await inner.set(legacyKey(null), { books: [years], activeBookId: null, settings: { fontSize: 28 } });
    failing.read = true;
    const m = model(kv);
    await m.store.getState().init();
    expect(m.store.getState()).toMatchObject({ ready: true, books: [] });
    m.store.getState().addBook();
    m.store.getState().setSettings({ theme: 'sepia' });
    await advance(600);
    // Still unreadable: the write fails rather than replace what could not be read.
    expect(m.store.getState().saveError).toBe(true);
    expect(await inner.get(legacyKey(null))).toMatchObject({ books: [years] });

    failing.read = false;
    typed(m, m.store.getState().books[0].activeId, '# Written meanwhile');
    await advance(600);
    await until(() => !m.store.getState().saving);
    const s = m.store.getState();
    expect(s.saveError).toBe(false);
    expect(s.books.map((b) => b.title)).toEqual(['Untitled book', 'Years of work']);
    expect(s.settings).toMatchObject({ fontSize: 28, theme: 'sepia' });
    const saved = await storedGuest(inner);
    expect(saved.books.map((b) => mustBeLoaded(b).items[0].body)).toEqual(['# Written meanwhile', '# Long']);
  });
});

describe('text the editor has not handed over yet', () => {
  /** An editor holding `body` that the store has not taken. */
  const waiting = (m: WorkspaceModel, itemId: string, body: string) => m.store.offerBody(() => m.store.peekState().setBody(itemId, body));

  it('is written by a flush, as the desktop program asks before its window goes', async () => {
    const { m, writes, itemId, inner } = await readyModel();
    waiting(m, itemId, 'typed the moment before closing');
    expect(writes).toHaveLength(0);
    await m.flushSaves();
    expect(writes).toHaveLength(1);
    expect(mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body).toBe('typed the moment before closing');
  });

  it('is journalled and written when the page goes away', async () => {
    const { m, hold, itemId, kv, inner } = await readyModel();
    hold.gate = gate(); // the write started at hiding never commits: the page is gone
    waiting(m, itemId, 'typed the moment before the tab closed');
    m.pageHidden();
    expect(storage.getItem(journalKey(null))).not.toBeNull();
    const next = model({ ...kv, batch: (...args) => inner.batch(...args) });
    await next.store.getState().init();
    expect(mustBeLoaded(next.store.getState().books[0]).items[0].body).toBe('typed the moment before the tab closed');
  });

  it('keeps the status at saving when a write ends while the editor holds newer text', async () => {
    const { m, hold, itemId, inner } = await readyModel();
    hold.gate = gate();
    typed(m, itemId, 'first');
    await advance(600); // the write of "first" is under way
    waiting(m, itemId, 'first and more');
    const held = hold.gate;
    hold.gate = undefined;
    held.open();
    await advance(0);
    expect(m.store.peekState().saving).toBe(true);
    await advance(600);
    expect(m.store.peekState()).toMatchObject({ saving: false, saveError: false });
    expect(mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body).toBe('first and more');
  });

  it('reaches the store by itself once typing rests, and is then saved', async () => {
    const { m, writes, itemId, inner } = await readyModel();
    waiting(m, itemId, 'a pause');
    await advance(2000);
    expect(writes).toHaveLength(1);
    expect(mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body).toBe('a pause');
  });
});

describe('the journal', () => {
  it('changes not yet committed when the page goes away come back at the next start', async () => {
    const { m, hold, itemId, kv, inner } = await readyModel();
    hold.gate = gate(); // the write started at hiding never commits: the page is gone
    m.store.getState().addBook();
    const created = m.store.getState().books[0];
    typed(m, created.activeId, '# Written a moment ago');
    typed(m, itemId, 'unreachable'); // another book: not the active one, nothing happens
    m.pageHidden();
    expect(storage.getItem(journalKey(null))).not.toBeNull();

    const next = model({ ...kv, batch: (...args) => inner.batch(...args) });
    await next.store.getState().init();
    const s = next.store.getState();
    expect(s.books.map((b) => b.id)).toEqual([created.id, m.store.getState().books[1].id]);
    expect(mustBeLoaded(s.books[0]).items[0].body).toBe('# Written a moment ago');
    await next.flushSaves();
    expect(mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body).toBe('# Written a moment ago');
    expect(storage.getItem(journalKey(null))).toBeNull();
  });

  it('a journal older than what is stored is not laid over it', async () => {
    const { m, itemId, inner } = await readyModel();
    typed(m, itemId, 'journalled');
    m.pageHidden();
    const journal = storage.getItem(journalKey(null))!;
    await m.flushSaves();
    typed(m, itemId, 'newer and committed');
    await m.flushSaves();
    storage.setItem(journalKey(null), journal); // as if it had outlived its commit
    const next = model(recordingKv().kv);
    await next.store.getState().init();
    expect(mustBeLoaded(next.store.getState().books[0]).items[0].body).toBe('newer and committed');
    void inner;
  });

  it('a journal too big for local storage falls back to the database flush without throwing', async () => {
    const { m, itemId, inner } = await readyModel();
    storage.quota = 10;
    typed(m, itemId, 'too much for the journal');
    expect(() => m.pageHidden()).not.toThrow();
    await m.flushSaves();
    expect(mustBeLoaded((await storedGuest(inner)).books[0]).items[0].body).toBe('too much for the journal');
  });
});

describe('media', () => {
  it('a replaced cover is deleted only after the write that stops naming it has committed', async () => {
    const { m, hold, inner } = await readyModel();
    const bookId = m.store.getState().books[0].id;
    await m.store.getState().setCover(bookId, new Blob(['first'], { type: 'image/png' }));
    await m.flushSaves();
    const first = m.store.getState().books[0].cover!.id;
    hold.gate = gate();
    await m.store.getState().setCover(bookId, new Blob(['second'], { type: 'image/png' }));
    await advance(600);
    expect(await m.media.get(first)).toBeDefined(); // the stored book still names it
    hold.gate.open();
    hold.gate = undefined;
    await m.flushSaves();
    await advance(0);
    expect(await m.media.get(first)).toBeUndefined();
    expect((await storedGuest(inner)).books[0].cover!.id).toBe(m.store.getState().books[0].cover!.id);
  });

  it("blobs that nothing names are cleared after start; a cover another owner's library names stays", async () => {
    const { kv, inner } = recordingKv();
    const account = createWorkspaceModel(kv, { storage: () => storage });
    await account.store.getState().init();
    await account.switchOwner({ id: 'acc-1' });
    account.store.getState().addBook();
    await account.store.getState().setCover(account.store.getState().books[0].id, new Blob(['a'], { type: 'image/png' }));
    const theirs = account.store.getState().books[0].cover!.id;
    await account.flushSaves();
    const m = createWorkspaceModel(kv, { storage: () => storage, sweep: true });
    await inner.set('tomewright:media:orphan', new Blob(['x']));
    await m.store.getState().init();
    m.store.getState().addBook();
    await m.store.getState().setCover(m.store.getState().books[0].id, new Blob(['c'], { type: 'image/png' }));
    await advance(6000);
    await until(async () => (await inner.get('tomewright:media:orphan')) === undefined);
    expect(await m.media.get(m.store.getState().books[0].cover!.id)).toBeDefined();
    expect(await m.media.get(theirs)).toBeDefined();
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
    expect((await storedGuest(inner)).settings.fontSize).toBe(26);

    s.addBook();
    await advance(600);
    expect(((await inner.get(headKey('acc-1'))) as Workspace).books).toHaveLength(1);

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
    const { m, failing, itemId } = await readyModel();
    typed(m, itemId, 'unsaved when the switch began');
    const books = m.store.getState().books;
    failing.write = true;
    await expect(m.switchOwner({ id: 'acc-2' })).rejects.toThrow('quota');
    expect(m.store.getState()).toMatchObject({ ready: true, saveError: true, owner: null });
    expect(m.store.getState().books).toBe(books);
    failing.write = false;
    await m.switchOwner({ id: 'acc-2' });
    expect(m.store.getState().owner).toBe('acc-2');
  });
});
