import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { mustBeLoaded } from '../../model/helpers';
import { createKeyValue, type KeyValue } from '../../model/kv';
import { MemoryStorage } from '../../model/testing/memoryStorage';
import type { Book, BookItem } from '../../model/types';
import { createWorkspaceModel, type WorkspaceModel } from '../../model/workspace';
import { FakeDrive } from './testing/fakeDrive';
import { testDevice } from './testing/driveDevice';

const chapter = (id: string, body: string): BookItem => ({ id, kind: 'chapter', title: '', body, updated: 1 });
const open: Book = { id: 'open', title: 'Open', author: '', created: 1, activeId: 'o1', items: [chapter('o1', '# Open\n\nwords of the open book')] };
const SHELVED = ['# First\n\nevery word of the first chapter', '# Second\n\nand every word of the second'];
const shelved: Book = { id: 'shelved', title: 'Shelved', author: '', created: 1, activeId: 's1', items: SHELVED.map((body, i) => chapter(`s${i + 1}`, body)) };

async function page(kv: KeyValue, storage: MemoryStorage): Promise<WorkspaceModel> {
  const model = createWorkspaceModel(kv, { storage: () => storage });
  await model.store.getState().init();
  return model;
}

/** A page started on a committed library whose second book keeps its texts on disk. */
async function coldPage(kv: KeyValue, storage: MemoryStorage): Promise<WorkspaceModel> {
  const model = await page(kv, storage);
  expect(model.store.getState().books.find((b) => b.id === 'shelved')!.cold).toBe(true);
  return model;
}

/** The library of two books committed to a fresh database. */
async function committed() {
  const kv = createKeyValue(() => new IDBFactory());
  const storage = new MemoryStorage();
  const first = await page(kv, storage);
  first.store.setState({ books: [open, shelved], activeBookId: 'open', saving: true });
  await first.flushSaves();
  return { kv, storage };
}

const chapterTexts = (drive: FakeDrive) =>
  drive
    .live()
    .filter((f) => f.name.endsWith('.md'))
    .map((f) => drive.text(f))
    .sort();

describe.each([
  ['listing every folder', false],
  ['asking Drive’s change list first', true],
])('a Drive pass over a book whose texts are on disk, %s', (_path, changeList) => {
  /** The library sent to Drive from a page that left the book on disk, and another device holding it open. */
  async function sentAndShared() {
    const { kv, storage } = await committed();
    const drive = new FakeDrive();
    const here = await coldPage(kv, storage);
    await testDevice(drive, null, changeList, { store: here.store }).pass();
    await here.flushSaves();
    const other = testDevice(drive, null, changeList);
    await other.pass();
    other.store.getState().openBook('shelved');
    return { kv, storage, drive, other };
  }

  it('sends every word of it, and lays a change from another device over it without losing one', async () => {
    const { kv, storage, drive, other } = await sentAndShared();
    expect(chapterTexts(drive)).toEqual([open.items[0].body, ...SHELVED].sort());

    // Another device changes the second chapter.
    other.store.getState().setBody('s2', '# Second\n\nwords from another device');
    await other.pass();

    // This device starts again with the book on disk, and its pass brings the change.
    const later = await coldPage(kv, storage);
    later.store.getState().updateBook('shelved', { title: 'Renamed' });
    const device = testDevice(drive, null, changeList, { store: later.store });
    await device.pass();
    await device.pass();
    await later.flushSaves();
    expect(chapterTexts(drive)).toEqual([open.items[0].body, SHELVED[0], '# Second\n\nwords from another device'].sort());
    await other.pass();
    expect(other.store.getState().books.find((b) => b.id === 'shelved')!.title).toBe('Renamed');

    const again = await page(kv, storage);
    const book = mustBeLoaded((await again.store.getState().loadBook('shelved'))!);
    expect(book.title).toBe('Renamed');
    expect(book.items.map((i) => i.body)).toEqual([SHELVED[0], '# Second\n\nwords from another device']);
    expect(book.items.some((i) => i.title === '__conflict__')).toBe(false);
    const { versions } = await again.readVersions('shelved', book.items[1]);
    expect(versions.map((v) => v.body)).toContain(SHELVED[1]);
    expect((await again.store.getState().loadBook('open'))!.items.map((i) => i.body)).toEqual([open.items[0].body]);
  });

  it('keeps the writer’s edit and the other device’s change when the book is opened while a pass brings that change', async () => {
    const { kv, storage, drive, other } = await sentAndShared();
    other.store.getState().setBody('s2', '# Second\n\nwords from another device');
    await other.pass();

    const later = await coldPage(kv, storage);
    const device = testDevice(drive, null, changeList, { store: later.store });
    const s = () => later.store.getState();
    await Promise.all([device.pass(), s().openBook('shelved').then(() => s().setBody('s1', '# First\n\nwritten here while the pass ran'))]);
    await device.pass();
    await later.flushSaves();

    const again = await page(kv, storage);
    const book = mustBeLoaded((await again.store.getState().loadBook('shelved'))!);
    expect(book.items.map((i) => i.body)).toEqual(['# First\n\nwritten here while the pass ran', '# Second\n\nwords from another device']);
    await other.pass();
    expect(mustBeLoaded(other.store.getState().books.find((b) => b.id === 'shelved')!).items.map((i) => i.body)).toEqual(book.items.map((i) => i.body));
  });

  it('takes in a chapter another device added, and keeps every word it had', async () => {
    const { kv, storage, drive, other } = await sentAndShared();
    other.store.getState().addItem('chapter');
    other.store.getState().setBody(mustBeLoaded(other.store.getState().books.find((b) => b.id === 'shelved')!).items[2].id, '# Third\n\nwritten on another device');
    await other.pass();

    const later = await coldPage(kv, storage);
    await testDevice(drive, null, changeList, { store: later.store }).pass();
    await later.flushSaves();
    const again = await page(kv, storage);
    const book = mustBeLoaded((await again.store.getState().loadBook('shelved'))!);
    expect(book.items.map((i) => i.body)).toEqual([...SHELVED, '# Third\n\nwritten on another device']);
  });
});
