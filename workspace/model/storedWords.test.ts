import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it, vi } from 'vitest';
import { wordCount } from './helpers';
import { createKeyValue } from './kv';
import { journalKey } from './journal';
import { bodyKey, headKey, pieceId } from './storedLayout';
import type { Book } from './types';
import { MemoryStorage } from './testing/memoryStorage';
import { mustBeLoaded } from './helpers';
import type { WorkspaceModel } from './workspace';

/** The book at `index` with its texts, read as opening it would. */
async function loadedAt(m: { store: WorkspaceModel['store'] }, index: number) {
  return mustBeLoaded((await m.store.getState().loadBook(m.store.getState().books[index].id))!);
}

async function loadedAll(m: { store: WorkspaceModel['store'] }) {
  for (const book of m.store.getState().books) await m.store.getState().loadBook(book.id);
  return m.store.getState().books.map(mustBeLoaded);
}


const GUEST = headKey(null);

const book: Book = {
  id: 'b1',
  title: 'Counted',
  author: '',
  created: 1,
  activeId: 'c1',
  items: [
    { id: 'c1', kind: 'chapter', title: '', body: '# One\n\nfive words in this line', updated: 1 },
    { id: 'c2', kind: 'chapter', title: '', body: 'three more words', updated: 1 },
  ],
};

/** A page of its own: fresh modules, so nothing it counts is remembered from the page before. */
async function page(factory: IDBFactory, storage = new MemoryStorage(), kv = createKeyValue(() => factory)) {
  vi.resetModules();
  const { createWorkspaceModel } = await import('./workspace');
  const words = await import('./wordCounts');
  const model = createWorkspaceModel(kv, { storage: () => storage });
  return { model, words };
}

async function storedLibrary() {
  const factory = new IDBFactory();
  const first = await page(factory);
  await first.model.store.getState().init();
  first.model.store.setState({ books: [book], saving: true });
  await first.model.flushSaves();
  return { factory, kv: createKeyValue(() => factory) };
}

describe('word counts stored with the library', () => {
  it('are written with the texts and read back instead of counting, unless the rule, the text or the count is not theirs', async () => {
    const { factory, kv } = await storedLibrary();
    const head = (await kv.get(GUEST)) as { words: { rule: number; books: Record<string, Record<string, number>> } };
    expect(head.words.books.b1).toEqual({ c1: wordCount(book.items[0].body), c2: 3 });

    const counted = wordCount(book.items[0].body);
    // A count that differs from the text shows that the stored count is what the shelf reads.
    const cases: { change: (h: typeof head) => typeof head; c1: number; c2: number; dropBody?: boolean }[] = [
      { change: (h) => ({ ...h, words: { ...h.words, books: { b1: { c1: 999, c2: 3 } } } }), c1: 999, c2: 3 },
      { change: (h) => ({ ...h, words: { rule: h.words.rule + 1, books: { b1: { c1: 999, c2: 3 } } } }), c1: counted, c2: 3 },
      { change: (h) => ({ ...h, words: { ...h.words, books: { b1: { c1: -4, c2: 2.5 } } } }), c1: counted, c2: 3 },
      { change: (h) => ({ ...h, words: { ...h.words, books: { b1: { c1: 999, c2: 999 } } } }), c1: 999, c2: 0, dropBody: true },
    ];
    for (const c of cases) {
      await kv.set(GUEST, c.change(head));
      if (c.dropBody) await kv.del(bodyKey(null, pieceId('b1', 'c2')));
      const next = await page(factory);
      await next.model.store.getState().init();
      const [c1, c2] = (await loadedAt(next.model, 0)).items;
      expect([next.words.itemWords(c1), next.words.itemWords(c2)]).toEqual([c.c1, c.c2]);
    }
  });

  it('follow an edit made after a start that took them', async () => {
    const { factory } = await storedLibrary();
    const next = await page(factory);
    await next.model.store.getState().init();
    const state = next.model.store.getState();
    await state.openBook('b1');
    state.setBody('c2', 'three more words and two');
    const edited = (await loadedAt(next.model, 0)).items[1];
    expect(next.words.itemWords(edited)).toBe(5);
    await next.model.flushSaves();
    const head = (await createKeyValue(() => factory).get(GUEST)) as { words: { books: Record<string, Record<string, number>> } };
    expect(head.words.books.b1.c2).toBe(5);
  });

  it('of texts a journal brought back are the journal\'s, and the others stay the database\'s', async () => {
    const { factory, kv } = await storedLibrary();
    const storage = new MemoryStorage();
    // The page goes away before its write commits: only the journal holds the edit.
    const refused = { ...kv, batch: () => Promise.reject(new Error('gone')) };
    const leaving = await page(factory, storage, refused);
    await leaving.model.store.getState().init();
    await leaving.model.store.getState().openBook('b1');
    leaving.model.store.getState().setBody('c2', 'the journal holds these six words');
    leaving.model.pageHidden();
    const entry = JSON.parse(storage.getItem(journalKey(null))!);
    entry.head.words.books.b1.c2 = 777;
    storage.setItem(journalKey(null), JSON.stringify(entry));
    const stored = (await kv.get(GUEST)) as { words: { books: Record<string, Record<string, number>> } };
    await kv.set(GUEST, { ...stored, words: { ...stored.words, books: { b1: { c1: 888, c2: 3 } } } });

    const next = await page(factory, storage);
    await next.model.store.getState().init();
    const [c1, c2] = (await loadedAt(next.model, 0)).items;
    expect(c2.body).toBe('the journal holds these six words');
    expect([next.words.itemWords(c1), next.words.itemWords(c2)]).toEqual([888, 777]);
  });
});
