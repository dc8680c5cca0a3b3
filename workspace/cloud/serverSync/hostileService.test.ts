import 'fake-indexeddb/auto';
import { afterEach, describe, expect, it } from 'vitest';
import { persistedModel, type PersistedModel } from '../../model/testing/persistedModel';
import type { Book, ShelfBook } from '../../model/types';
import { MAX_SERVICE_ANSWER } from '../account/apiRequest';
import type { Deadlines } from '../boundedFetch';
import { createPassRunner } from './serverPass';
import { createServerSync } from './serverSync';
import { loopbackService, sendJson, type Handler, type LoopbackService } from './testing/loopbackService';
import { countsOf } from '../../model/testing/versions';
import { mustBeLoaded } from '../../model/helpers';

// A service that answers with whatever an old, buggy or hostile server sends.
// Whatever it sends, no word of the library may be lost.

const ACCOUNT = { id: 'acc' };
let service: LoopbackService | undefined;
afterEach(async () => {
  await service?.close();
  service = undefined;
});

async function signedIn(handler: Handler, deadlines?: Deadlines) {
  service = await loopbackService(handler, deadlines);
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

const bookIn = (books: ShelfBook[], id: string): Book => mustBeLoaded(books.find((b) => b.id === id)!);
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
    expect(bookIn(books, mine).items[0]).toMatchObject({ body: chapter.body, history: countsOf(chapter) });
    const reloaded = await model.reopen(ACCOUNT);
    expect(bookIn(reloaded.books, mine).items[0]).toMatchObject({ body: chapter.body, history: countsOf(chapter) });
  });
});

describe('removals and changes of kind from the service', () => {
  /** A signed-in device with one book of `count` chapters the service already knows. */
  async function knownBook(count: number, answer: (ids: string[]) => unknown[]) {
    let ids: string[] = [];
    let round = 0;
    const setup = await signedIn((call, res) => {
      if (call.path === '/books') return sendJson(res, 200, { books: [] });
      round++;
      sendJson(res, 200, acceptAll(call.body, round === 1 ? {} : { items: answer(ids), cursor: 2 }));
    });
    const s = setup.model.store.getState;
    const id = writeBook(setup.model, 'Known', '# 1\n\nchapter 1');
    for (let n = 2; n <= count; n++) {
      s().addItem('chapter');
      s().setBody(s().books[0].activeId, `# ${n}\n\nchapter ${n}`);
    }
    await setup.runner.run();
    ids = bookIn(s().books, id).items.map((i) => i.id);
    return { ...setup, id, ids };
  }

  it('chapters marked deleted go to the trash with their text and history, and come back up when restored', async () => {
    const { model, runner, id, ids } = await knownBook(3, (ids) => [{ id: ids[1], kind: 'chapter', title: '', body: '', seq: 9, deleted: true }]);
    const before = bookIn(model.store.getState().books, id).items[1];
    await runner.run();
    const reloaded = bookIn((await model.reopen(ACCOUNT)).books, id);
    expect(reloaded.items[1]).toMatchObject({ id: ids[1], body: before.body, history: countsOf(before), trashed: expect.any(Number) });

    model.store.getState().openBook(id);
    model.store.getState().restoreItem(ids[1]);
    const sent = service!.calls.length;
    await runner.run();
    const exchange = service!.calls.slice(sent).find((c) => c.path === `/books/${id}/sync`)!;
    expect((exchange.body as { items: { id: string; body: string }[] }).items).toContainEqual(expect.objectContaining({ id: ids[1], body: before.body }));
  });

  it('more than a few marked deleted at once are held for the writer, untouched', async () => {
    const { model, runner, id } = await knownBook(6, (ids) => ids.slice(0, 5).map((i) => ({ id: i, kind: 'chapter', title: '', body: '', seq: 9, deleted: true })));
    await runner.run();
    const book = bookIn((await model.reopen(ACCOUNT)).books, id);
    expect(book.items.map((i) => i.trashed)).toEqual(Array(6).fill(undefined));
    expect(book.items.map((i) => i.body)).toEqual([1, 2, 3, 4, 5, 6].map((n) => `# ${n}\n\nchapter ${n}`));
    expect(book.heldRemovals?.service).toHaveLength(5);
  });

  it('an answer turning chapters into parts changes no kind, hides no text, and the chapters go back up', async () => {
    const { model, runner, id, ids } = await knownBook(2, (ids) => ids.map((i) => ({ id: i, kind: 'part', title: 'Now a part', body: '', seq: 9 })));
    await runner.run();
    const book = bookIn((await model.reopen(ACCOUNT)).books, id);
    expect(book.items.map((i) => [i.kind, i.body, i.seq, i.dirty])).toEqual([
      ['chapter', '# 1\n\nchapter 1', 9, true],
      ['chapter', '# 2\n\nchapter 2', 9, true],
    ]);
    expect(ids).toEqual(book.items.map((i) => i.id));
  });
});

describe('a service that stalls or answers without end', () => {
  const short: Deadlines = { stall: 300, request: 1500, media: 1500 };

  /** The page's scheduling around a real pass, its status watched. */
  function scheduled(model: PersistedModel, runner: ReturnType<typeof createPassRunner>) {
    return createServerSync({ store: model.store, pass: runner.run, signOut: async () => undefined, online: () => true, onWake: () => () => undefined });
  }

  it('an exchange taken and never answered ends the pass as failed; the next pass starts fresh and sends what was typed meanwhile', async () => {
    let stall = true;
    const { model, runner } = await signedIn((call, res) => {
      if (call.path === '/books') return sendJson(res, 200, { books: [] });
      if (stall) return; // takes the request, never answers
      sendJson(res, 200, acceptAll(call.body));
    }, short);
    const sync = scheduled(model, runner);
    const id = writeBook(model, 'Stalled', '# One\n\nfirst');
    await sync.run();
    expect(model.store.getState().sync.status).toBe('error');
    expect(sync.running).toBe(false);

    stall = false;
    const item = bookIn(model.store.getState().books, id).items[0].id;
    model.store.getState().setBody(item, '# One\n\nfirst, then more');
    await sync.run();
    expect(model.store.getState().sync.status).toBe('idle');
    const last = service!.calls.filter((c) => c.path === `/books/${id}/sync`).at(-1)!;
    expect((last.body as { items: { body: string }[] }).items.map((i) => i.body)).toContain('# One\n\nfirst, then more');
    expect(bookIn(model.store.getState().books, id).items[0]).toMatchObject({ dirty: false, seq: 1 });
  });

  it('an answer that trickles forever ends at the whole deadline', async () => {
    const { model, runner } = await signedIn((_call, res) => {
      res.writeHead(200, { 'content-type': 'application/json' });
      const drip = setInterval(() => res.write(' '), 20);
      res.on('close', () => clearInterval(drip));
    }, short);
    const sync = scheduled(model, runner);
    writeBook(model, 'Trickle', '# T\n\nt');
    await sync.run();
    expect(model.store.getState().sync.status).toBe('error');
  });

  it('an answer past the size limit is read no further than the limit, and the book stays as it was', async () => {
    let written = 0;
    let closed!: () => void;
    const gone = new Promise<void>((done) => (closed = done));
    const { model, runner } = await signedIn((call, res) => {
      if (call.path === '/books') return sendJson(res, 200, { books: [] });
      res.writeHead(200, { 'content-type': 'application/json' });
      const chunk = Buffer.alloc(1024 * 1024, 0x20);
      // Up to eight times the limit, as fast as the client takes it.
      const more = () => {
        while (written < 8 * MAX_SERVICE_ANSWER) {
          written += chunk.length;
          if (!res.write(chunk)) return void res.once('drain', more);
        }
        res.end();
      };
      res.on('close', closed);
      more();
    });
    const id = writeBook(model, 'Huge', '# H\n\nh');
    const before = bookIn(model.store.getState().books, id);
    await expect(runner.run()).rejects.toThrow();
    await gone;
    expect(written).toBeLessThan(2 * MAX_SERVICE_ANSWER);
    expect(bookIn(model.store.getState().books, id)).toBe(before);
  });
});
