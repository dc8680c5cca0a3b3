import 'fake-indexeddb/auto';
import { afterEach, describe, expect, it } from 'vitest';
import { persistedModel, type PersistedModel } from '../../model/testing/persistedModel';
import type { Book } from '../../model/types';
import { createPassRunner } from './serverPass';
import { loopbackService, sendJson, type Handler, type LoopbackService } from './testing/loopbackService';

// A service that answers with whatever an old, buggy or hostile server sends.
// Whatever it sends, no word of the library may be lost.

const ACCOUNT = { id: 'acc' };
let service: LoopbackService | undefined;
afterEach(async () => {
  await service?.close();
  service = undefined;
});

async function signedIn(handler: Handler) {
  service = await loopbackService(handler);
  const model = await persistedModel();
  await model.switchOwner(ACCOUNT);
  const runner = createPassRunner({ store: model.store, patch: model.store.patch, api: service.client.request, ownerGeneration: model.ownerGeneration, now: Date.now });
  return { model, runner };
}

function writeBook(model: PersistedModel, title: string, body: string): string {
  const s = model.store.getState;
  const id = s().addBook();
  s().updateBook(id, { title });
  s().setBody(s().books.find((b) => b.id === id)!.activeId, body);
  return id;
}

const bookIn = (books: Book[], id: string) => books.find((b) => b.id === id)!;
/** An exchange answer accepting everything the request sent. */
const acceptAll = (body: unknown, extra: Record<string, unknown> = {}) => {
  const items = (body as { items: { id: string }[] }).items;
  return { accepted: Object.fromEntries(items.map((i, n) => [i.id, n + 1])), items: [], conflicts: [], cursor: 1, ...extra };
};

describe('ids that belong to another book', () => {
  it('an exchange answer naming another book’s item is refused, and that book’s text stays on disk', async () => {
    let target = '';
    let stray = '';
    const { model, runner } = await signedIn((call, res) => {
      if (call.path === '/books') return sendJson(res, 200, { books: [] });
      if (!call.path.startsWith(`/books/${target}/`)) return sendJson(res, 200, acceptAll(call.body));
      sendJson(res, 200, acceptAll(call.body, {
        items: [{ id: stray, kind: 'chapter', title: '', body: 'An intruder’s text.', seq: 7 }],
      }));
    });
    const mine = writeBook(model, 'Mine', '# Mine\n\nYears of my words.');
    target = writeBook(model, 'Other', '# Other\n\nOther words.');
    const chapter = bookIn(model.store.getState().books, mine).items[0];
    stray = chapter.id;
    await runner.run();

    const books = model.store.getState().books;
    expect(bookIn(books, target).items.map((i) => i.id)).not.toContain(stray);
    expect(bookIn(books, mine).items[0]).toMatchObject({ body: chapter.body, versions: chapter.versions });
    const reloaded = await model.reopen(ACCOUNT);
    expect(bookIn(reloaded.books, mine).items[0]).toMatchObject({ body: chapter.body, versions: chapter.versions });
  });
});
