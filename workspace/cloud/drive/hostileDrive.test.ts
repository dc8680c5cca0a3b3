import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import type { Book } from '../../model/types';
import { persistedModel } from '../../model/testing/persistedModel';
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
