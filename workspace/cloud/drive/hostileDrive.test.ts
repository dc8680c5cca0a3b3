import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import type { Book } from '../../model/types';
import { persistedModel } from '../../model/testing/persistedModel';
import { TimedOut, type Deadlines } from '../boundedFetch';
import { settleHeldRemovals } from '../remoteRemovals';
import { MAX_PAGES } from './driveApi';
import { DriveFileTooBig } from './driveFailure';
import { MAX_LEARNT_BOOKS } from './drivePass';
import { FakeDrive, FOLDER } from './testing/fakeDrive';
import { testDevice, writeBook, type TestDevice } from './testing/driveDevice';
import { countsOf } from '../../model/testing/versions';

// A Drive that answers with whatever an old, buggy or hostile client left
// there. Whatever it holds, no word of the library may be lost.

async function device(drive: FakeDrive) {
  const model = await persistedModel();
  return { model, dev: testDevice(drive, null, false, { store: model.store }) };
}

const bookIn = (books: Book[], id: string) => books.find((b) => b.id === id)!;
const folderOf = (dev: TestDevice, id: string) => bookIn(dev.store.getState().books, id).drive!.folderId!;

describe('ids that belong to another book', () => {
  it('a chapter file or a document part carrying another book’s item id is refused, and that book’s text stays on disk', async () => {
    const drive = new FakeDrive();
    const { model, dev } = await device(drive);
    const mine = writeBook(dev, 'Mine', ['# Mine\n\nYears of my words.']);
    const other = writeBook(dev, 'Other', ['# Other\n\nOther words.']);
    await dev.pass();
    const [chapter] = bookIn(dev.store.getState().books, mine).items;
    const folder = folderOf(dev, other);

    drive.put({ name: 'stray.md', parents: [folder], appProperties: { twId: chapter.id, twKind: 'chapter' } }, 'An intruder’s text.');
    const meta = drive.live().find((f) => f.parents.includes(folder) && f.appProperties.twKind === 'meta')!;
    const doc = JSON.parse(drive.text(meta));
    doc.items.unshift({ id: chapter.id, kind: 'part', title: 'Intruding part' });
    drive.change(meta.id, {}, JSON.stringify(doc));
    await dev.pass();

    const books = dev.store.getState().books;
    expect(bookIn(books, other).items.map((i) => i.id)).not.toContain(chapter.id);
    expect(bookIn(books, mine).items[0]).toBe(chapter);
    const reloaded = await model.reopen();
    expect(bookIn(reloaded.books, mine).items[0]).toMatchObject({ body: chapter.body, history: countsOf(chapter) });
    expect(bookIn(reloaded.books, other).items.map((i) => i.id)).not.toContain(chapter.id);
  });
});

describe('files missing from a listing', () => {
  it('a few go to the book’s trash with their text; the writer can bring one back and it is sent again', async () => {
    const drive = new FakeDrive();
    const { model, dev } = await device(drive);
    const id = writeBook(dev, 'Few', ['# One\n\nfirst', '# Two\n\nsecond', '# Three\n\nthird']);
    await dev.pass();
    const two = bookIn(dev.store.getState().books, id).items[1];
    for (const f of drive.live().filter((f) => f.appProperties.twId === two.id)) drive.change(f.id, { trashed: true });
    await dev.pass();

    const reloaded = await model.reopen();
    expect(bookIn(reloaded.books, id).items[1]).toMatchObject({ id: two.id, body: two.body, history: countsOf(two), trashed: expect.any(Number) });
    dev.store.getState().openBook(id);
    dev.store.getState().restoreItem(two.id);
    await dev.pass();
    expect(drive.live().filter((f) => f.appProperties.twId === two.id).map((f) => drive.text(f))).toEqual([two.body]);
    expect(bookIn(dev.store.getState().books, id).items[1].trashed).toBeUndefined();
  });

  it('many at once are held until the writer answers, and nothing is trashed or lost meanwhile', async () => {
    const drive = new FakeDrive();
    const { model, dev } = await device(drive);
    const bodies = ['# 1\n\na', '# 2\n\nb', '# 3\n\nc', '# 4\n\nd', '# 5\n\ne', '# 6\n\nf'];
    const id = writeBook(dev, 'Many', bodies);
    await dev.pass();
    const kept = bookIn(dev.store.getState().books, id).items[0].id;
    // A listing that leaves out every file but one, as a half-synced or hostile Drive might.
    for (const f of drive.live().filter((f) => f.appProperties.twId && f.appProperties.twId !== kept)) drive.change(f.id, { trashed: true });
    await dev.pass();
    await dev.pass();

    let book = bookIn((await model.reopen()).books, id);
    expect(book.items.map((i) => [i.body, i.trashed])).toEqual(bodies.map((b) => [b, undefined]));
    expect(book.heldRemovals?.drive).toHaveLength(5);

    // Kept: every one is sent to Drive again, and the next pass has nothing to hold.
    dev.store.patch((s) => ({ books: s.books.map((b) => (b.id === id ? settleHeldRemovals(b, 'keep', 1) : b)) }));
    await dev.pass();
    book = bookIn(dev.store.getState().books, id);
    expect(book.heldRemovals).toBeUndefined();
    expect(drive.live().filter((f) => f.appProperties.twId).map((f) => drive.text(f)).sort()).toEqual(bodies);
  });
});

describe('a Drive that stalls or answers without end', () => {
  const short: Deadlines = { stall: 300, request: 1500, media: 1500 };

  it('a request never answered fails the pass at its deadline; the next pass starts fresh and sends what was typed meanwhile', async () => {
    const drive = new FakeDrive();
    const dev = testDevice(drive, null, false, { deadlines: short });
    const id = writeBook(dev, 'Stalled', ['# One\n\nfirst']);
    drive.failAt(3, 'hang');
    await expect(dev.pass()).rejects.toBeInstanceOf(TimedOut);
    const item = bookIn(dev.store.getState().books, id).items[0].id;
    dev.store.getState().setBody(item, '# One\n\nfirst, then more');
    await dev.pass();
    expect(drive.live().filter((f) => f.appProperties.twId === item).map((f) => drive.text(f))).toEqual(['# One\n\nfirst, then more']);
  });

  it('an answer that trickles a byte at a time ends at the whole deadline', async () => {
    const drive = new FakeDrive();
    const dev = testDevice(drive, null, false, { deadlines: short });
    const honest = drive.fetch;
    let cancelled = false;
    drive.fetch = async (input, init) => {
      if (!String(input).includes('/files?')) return honest(input, init);
      const body = new ReadableStream<Uint8Array>({
        async pull(controller) {
          await new Promise((r) => setTimeout(r, 20));
          controller.enqueue(new TextEncoder().encode(' '));
        },
        cancel() {
          cancelled = true;
        },
      });
      return new Response(body, { status: 200, headers: { 'content-type': 'application/json' } });
    };
    await expect(dev.pass()).rejects.toBeInstanceOf(TimedOut);
    // Nothing goes on reading once it failed: the answer is given up, not left to trickle.
    await expect.poll(() => cancelled).toBe(true);
  });

  it('a chapter listed as tiny but huge is read only up to the chapter limit, and the text here stays', async () => {
    const drive = new FakeDrive();
    const dev = testDevice(drive);
    const id = writeBook(dev, 'Liar', ['# Small\n\nmine']);
    await dev.pass();
    const file = drive.live().find((f) => f.appProperties.twId)!;
    drive.change(file.id, { listedSize: 5 }, 'y'.repeat(48 * 1024 * 1024));
    await expect(dev.pass()).rejects.toBeInstanceOf(DriveFileTooBig);
    expect(bookIn(dev.store.getState().books, id).items[0].body).toBe('# Small\n\nmine');
  });

  it('a listing page longer than asked for, or pages without end, fail the pass', async () => {
    const drive = new FakeDrive();
    const dev = testDevice(drive);
    writeBook(dev, 'Pages', ['# P\n\np']);
    const honest = drive.fetch;
    const page = (files: unknown[], next?: string) => new Response(JSON.stringify({ files, ...(next ? { nextPageToken: next } : {}) }), { status: 200 });
    const entry = (n: number) => ({ id: `x${n}`, name: `x${n}`, version: '1', mimeType: 'text/markdown' });
    drive.fetch = async (input, init) => (String(input).includes('/files?') ? page(Array.from({ length: 1001 }, (_, n) => entry(n))) : honest(input, init));
    await expect(dev.pass()).rejects.toThrow('drive listing too long');

    let pages = 0;
    drive.fetch = async (input, init) => (String(input).includes('/files?') ? page([entry(pages++)], `p${pages}`) : honest(input, init));
    await expect(dev.pass()).rejects.toThrow();
    expect(pages).toBeLessThanOrEqual(MAX_PAGES);
  });

  it('a root folder of many unknown books brings them in a bounded number per pass', async () => {
    const drive = new FakeDrive();
    const root = drive.put({ name: 'Tomewright', mimeType: FOLDER, appProperties: { twRoot: '1' } });
    for (let n = 0; n < MAX_LEARNT_BOOKS + 20; n++) drive.put({ name: `Book ${n}`, mimeType: FOLDER, parents: [root.id], appProperties: { twBook: `b${n}` } });
    const dev = testDevice(drive);
    await dev.pass();
    expect(dev.store.getState().books).toHaveLength(MAX_LEARNT_BOOKS);
    await dev.pass();
    expect(dev.store.getState().books).toHaveLength(MAX_LEARNT_BOOKS + 20);
  });
});

describe('a hostile book document', () => {
  it('cannot trash a whole book unasked, drop titled parts, set wild levels or any language', async () => {
    const drive = new FakeDrive();
    const { model, dev } = await device(drive);
    const bodies = ['# 1\n\na', '# 2\n\nb', '# 3\n\nc', '# 4\n\nd', '# 5\n\ne'];
    const id = writeBook(dev, 'Target', bodies);
    dev.store.getState().addItem('part');
    const part = bookIn(dev.store.getState().books, id).items.find((i) => i.kind === 'part')!;
    dev.store.getState().renameItem(part.id, 'Part One');
    dev.store.getState().updateBook(id, { lang: 'de' });
    await dev.pass();

    const meta = drive.live().find((f) => f.appProperties.twKind === 'meta')!;
    const doc = JSON.parse(drive.text(meta));
    doc.lang = 'xx-evil';
    doc.items = doc.items
      .filter((e: { kind: string }) => e.kind === 'chapter')
      .map((e: object) => ({ ...e, trashed: 1, level: Number.MAX_SAFE_INTEGER }));
    drive.change(meta.id, {}, JSON.stringify(doc));
    await dev.pass();

    const book = bookIn((await model.reopen()).books, id);
    expect(book.lang).toBe('de');
    expect(book.items.filter((i) => i.kind === 'chapter').map((i) => [i.body, i.trashed, i.level])).toEqual(bodies.map((b) => [b, undefined, undefined]));
    expect(book.heldRemovals?.drive).toHaveLength(5);
    expect(book.items.find((i) => i.id === part.id)).toMatchObject({ kind: 'part', title: 'Part One' });
  });

  it('a few items it trashes go to the trash with their text', async () => {
    const drive = new FakeDrive();
    const { model, dev } = await device(drive);
    const id = writeBook(dev, 'Two', ['# 1\n\na', '# 2\n\nb']);
    await dev.pass();
    const meta = drive.live().find((f) => f.appProperties.twKind === 'meta')!;
    const doc = JSON.parse(drive.text(meta));
    doc.items[1].trashed = 5;
    drive.change(meta.id, {}, JSON.stringify(doc));
    await dev.pass();
    const book = bookIn((await model.reopen()).books, id);
    expect(book.items.map((i) => [i.body, i.trashed !== undefined])).toEqual([['# 1\n\na', false], ['# 2\n\nb', true]]);
  });
});
