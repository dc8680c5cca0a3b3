import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { mustBeLoaded } from './helpers';
import { createKeyValue, type KeyValue } from './kv';
import { bookBodyPrefix } from './storedLayout';
import type { Book, BookItem, WorkspaceState } from './types';
import { MemoryStorage } from './testing/memoryStorage';
import { createWorkspaceModel, type WorkspaceModel } from './workspace';

const chapter = (id: string, body: string): BookItem => ({ id, kind: 'chapter', title: '', body, updated: 1 });

const open: Book = { id: 'open', title: 'Open', author: '', created: 1, activeId: 'o1', items: [chapter('o1', '# Open\n\nwords of the open book')] };
const shelved: Book = {
  id: 'shelved',
  title: 'Shelved',
  author: '',
  created: 1,
  activeId: 's1',
  items: [chapter('s1', '# First\n\nevery word of the first chapter'), chapter('s2', '# Second\n\nand every word of the second'), chapter('s3', '# Third\n\nthe third')],
};
const TEXTS = new Map(shelved.items.map((i) => [i.id, i.body]));

/** A page over the database: the store with local persistence, started. */
async function page(kv: KeyValue, storage: MemoryStorage): Promise<WorkspaceModel> {
  const model = createWorkspaceModel(kv, { storage: () => storage });
  await model.store.getState().init();
  return model;
}

/** A library of two books committed, and a page started on it: the book that was not open keeps its texts on disk. */
async function library() {
  const kv = createKeyValue(() => new IDBFactory());
  const storage = new MemoryStorage();
  const first = await page(kv, storage);
  first.store.setState({ books: [open, shelved], activeBookId: 'open', saving: true });
  await first.flushSaves();
  const model = await page(kv, storage);
  return { kv, storage, model, reload: () => page(kv, storage) };
}

/** The shelved book's texts as a page that opens it reads them. */
async function textsAfterReload(reload: () => Promise<WorkspaceModel>): Promise<Map<string, string>> {
  const again = await reload();
  const book = await again.store.getState().loadBook('shelved');
  return new Map(book!.items.map((i) => [i.id, i.body]));
}

describe('a book whose texts stay on disk', () => {
  it('keeps every word through each change made while its texts are unread, after a reload', async () => {
    const changes: [string, (s: WorkspaceState, m: WorkspaceModel) => unknown][] = [
      ['an edit in another book', (s) => s.setBody('o1', '# Open\n\nwords of the open book, and more')],
      ['a new title', (s) => s.updateBook('shelved', { title: 'Renamed' })],
      ['the trash and back', (s) => (s.trashBook('shelved'), s.restoreBook('shelved'))],
      ['another book deleted for good', (s) => (s.trashBook('open'), s.purgeBook('open'))],
      ['an owner switch and back', async (_s, m) => (await m.switchOwner({ id: 'acct' }), await m.switchOwner(null))],
    ];
    for (const [what, change] of changes) {
      const { model, reload } = await library();
      await change(model.store.getState(), model);
      await model.flushSaves();
      expect(await textsAfterReload(reload), what).toEqual(TEXTS);
    }
  });

  it('opens with its texts and with the changes made to it while they were unread', async () => {
    const { model } = await library();
    const s = () => model.store.getState();
    expect(s().books.find((b) => b.id === 'shelved')!.cold).toBe(true);
    s().updateBook('shelved', { title: 'Renamed' });
    await s().openBook('shelved');
    const book = mustBeLoaded(s().books.find((b) => b.id === 'shelved')!);
    expect(s().activeBookId).toBe('shelved');
    expect(book.title).toBe('Renamed');
    expect(new Map(book.items.map((i) => [i.id, i.body]))).toEqual(TEXTS);
  });

  it('is read once however many ask at the same time, and a page that goes while it reads writes nothing', async () => {
    const { model, kv, reload } = await library();
    const [a, b] = await Promise.all([model.store.getState().loadBook('shelved'), model.store.getState().loadBook('shelved')]);
    expect(a).toBe(b);
    // Reading the texts is no change of the writer's: nothing waits to be saved.
    expect(model.store.getState().saving).toBe(false);
    const second = await library();
    const reading = second.model.store.getState().loadBook('shelved');
    second.model.pageHidden();
    await reading;
    await second.model.flushSaves();
    expect(await textsAfterReload(second.reload)).toEqual(TEXTS);
    expect((await kv.readPrefix(bookBodyPrefix(null, 'shelved'))).size).toBe(3);
    expect(await textsAfterReload(reload)).toEqual(TEXTS);
  });

  it('stays closed when its texts cannot be read, and opens when they can', async () => {
    const { kv, storage } = await library();
    let failing = true;
    const flaky: KeyValue = { ...kv, readPrefix: (prefix) => (failing && prefix.includes('shelved') ? Promise.reject(new Error('unreadable')) : kv.readPrefix(prefix)) };
    const model = await page(flaky, storage);
    await model.store.getState().openBook('shelved');
    expect(model.store.getState().activeBookId).toBe('open');
    failing = false;
    await model.store.getState().openBook('shelved');
    expect(model.store.getState().activeBookId).toBe('shelved');
  });
});

describe('a start', () => {
  it('reads the open book and leaves the others on disk, quoting and counting them from what is stored with the library', async () => {
    const { model } = await library();
    const [first, second] = model.store.getState().books;
    expect([first.cold, second.cold]).toEqual([undefined, true]);
    const { bookWords } = await import('./wordCounts');
    const { bookExcerpt } = await import('./excerpt');
    expect(bookWords(second)).toBe(bookWords(shelved));
    expect(bookExcerpt(second)).toBe(bookExcerpt(shelved));
  });

  it('reads every book when a journal of unsaved words is laid over the library', async () => {
    const { model, reload } = await library();
    await model.store.getState().openBook('shelved');
    model.store.getState().setBody('s2', '# Second\n\nand every word of the second, and the last ones');
    model.pageHidden();
    const again = await reload();
    expect(again.store.getState().books.every((b) => !b.cold)).toBe(true);
    expect(mustBeLoaded(again.store.getState().books[1]).items[1].body).toBe('# Second\n\nand every word of the second, and the last ones');
  });
});
