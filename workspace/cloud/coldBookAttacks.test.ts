import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { copyGuestBook } from '../model/guestBooks';
import { createKeyValue, type KeyValue } from '../model/kv';
import { MemoryStorage } from '../model/testing/memoryStorage';
import type { Book, BookItem } from '../model/types';
import { createWorkspaceModel, type WorkspaceModel } from '../model/workspace';
import type { ApiAnswer } from './account/apiRequest';
import { createPassRunner } from './serverSync/serverPass';
import { sendBeforeSignOut } from './serverSync/sendBeforeSignOut';

const chapter = (id: string, body: string, extra: Partial<BookItem> = {}): BookItem => ({ id, kind: 'chapter', title: '', body, updated: 1, ...extra });
const SHELVED = ['# First\n\nevery word of the first chapter', '# Second\n\nand every word of the second'];
const shelved = (extra: Partial<BookItem> = {}): Book => ({
  id: 'shelved',
  title: 'Shelved',
  author: '',
  created: 1,
  activeId: 's1',
  items: SHELVED.map((body, i) => chapter(`s${i + 1}`, body, extra)),
});

/** A page over the database, started, and signed in to `account` as a page is when its session stands. */
async function page(kv: KeyValue, storage: MemoryStorage, account: string | null): Promise<WorkspaceModel> {
  const model = createWorkspaceModel(kv, { storage: () => storage });
  await model.store.getState().init();
  if (account) await model.switchOwner({ id: account });
  return model;
}

/** A page started on a committed library of `books` owned by `account` (null: the guest), the first book open. */
async function library(account: string | null, books: Book[]) {
  const kv = createKeyValue(() => new IDBFactory());
  const storage = new MemoryStorage();
  const first = await page(kv, storage, account);
  first.store.setState({ books, activeBookId: books[0].id, saving: true });
  await first.flushSaves();
  const model = await page(kv, storage, account);
  expect(model.store.getState().books.find((b) => b.id === 'shelved')!.cold).toBe(true);
  return { model, reload: (who = account) => page(kv, storage, who) };
}

const bodies = (book: Book | undefined) => book!.items.map((i) => i.body);

describe('signing out with changes unsent while another book stays on disk', () => {
  const open: Book = { id: 'open', title: 'Open', author: '', created: 1, activeId: 'o1', remote: true, cursor: 1, items: [chapter('o1', '# Open\n\nsent words', { seq: 1, dirty: false })] };

  it.each([
    ['offline', false],
    ['a pass that sends nothing', true],
  ])('%s names the waiting book, and after signing out and back every word of both books is there', async (_what, online) => {
    const { model, reload } = await library('acct', [open, { ...shelved({ seq: 1, dirty: false }), remote: true, cursor: 1 }]);
    const s = () => model.store.getState();
    s().setBody('o1', '# Open\n\nwords not yet sent');
    // The service lists both books, exchanges the one on disk, and refuses the waiting one.
    const answers: Record<string, ApiAnswer> = {
      'GET /books': { status: 200, data: { books: [{ id: 'open' }, { id: 'shelved' }] } },
      'POST /books/shelved/sync': { status: 200, data: { accepted: {}, items: [], conflicts: [], cursor: 1 } },
    };
    const api = async (path: string, method = 'GET') => answers[`${method} ${path}`] ?? { status: 500, data: {} };
    const runner = createPassRunner({ store: model.store, patch: model.store.patch, now: () => 5, ownerGeneration: model.ownerGeneration, api });
    const unsent = await sendBeforeSignOut(model.store, { run: () => runner.run().catch(() => undefined), idle: async () => undefined }, () => online);
    expect(unsent).toEqual({ books: [{ id: 'open', title: 'Open', count: 1 }], deletions: 0 });

    await model.switchOwner(null);
    await model.switchOwner({ id: 'acct' });
    await model.flushSaves();
    const again = await reload();
    expect(bodies(await again.store.getState().loadBook('open'))).toEqual(['# Open\n\nwords not yet sent']);
    expect(bodies(await again.store.getState().loadBook('shelved'))).toEqual(SHELVED);
  });
});

describe('copying guest books into an account', () => {
  it('copies a guest book whose texts were on disk whole, and the copy keeps every word after a reload', async () => {
    const open: Book = { id: 'open', title: 'Open', author: '', created: 1, activeId: 'o1', items: [chapter('o1', '# Open\n\nguest words')] };
    const { model, reload } = await library(null, [open, shelved()]);
    await model.switchOwner({ id: 'acct' });
    const guest = await model.readOwner(null);
    const copies: Book[] = [];
    for (const book of guest.books) {
      const versions = async (item: BookItem) => (await model.readVersions(book.id, item, { owner: null, limit: Infinity })).versions;
      copies.push(await copyGuestBook(book, model.media, versions));
    }
    model.store.patch((s) => ({ books: [...copies, ...s.books] }));
    await model.flushSaves();

    const copy = copies.find((c) => c.copiedFrom === 'shelved')!;
    expect(bodies(copy)).toEqual(SHELVED);
    const again = await reload('acct');
    expect(bodies(await again.store.getState().loadBook(copy.id))).toEqual(SHELVED);
    await again.switchOwner(null);
    expect(bodies(await again.store.getState().loadBook('shelved'))).toEqual(SHELVED);
  });
});
