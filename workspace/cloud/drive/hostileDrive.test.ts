import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import type { Book } from '../../model/types';
import { persistedModel } from '../../model/testing/persistedModel';
import { settleHeldRemovals } from '../remoteRemovals';
import { FakeDrive } from './testing/fakeDrive';
import { testDevice, writeBook, type TestDevice } from './testing/driveDevice';

// A Drive that answers with whatever an old, buggy or hostile client left
// there. Whatever it holds, no word of the library may be lost.

async function device(drive: FakeDrive) {
  const model = await persistedModel();
  return { model, dev: testDevice(drive, null, false, model.store) };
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
    expect(bookIn(reloaded.books, mine).items[0]).toMatchObject({ body: chapter.body, versions: chapter.versions });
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
    expect(bookIn(reloaded.books, id).items[1]).toMatchObject({ id: two.id, body: two.body, versions: two.versions, trashed: expect.any(Number) });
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
