import { describe, expect, it } from 'vitest';
import type { Account, Book } from '../../model/types';
import { DriveFailure } from './driveFailure';
import { MAX_CHAPTER_BYTES, MAX_DOCUMENT_BYTES } from './syncBook';
import { FakeDrive, FOLDER, type Failure } from './testing/fakeDrive';
import { testDevice as makeDevice, writeBook, type TestDevice } from './testing/driveDevice';
import { versionsIn } from '../../model/testing/versions';
import { mustBeLoaded } from '../../model/helpers';

const book = (dev: TestDevice, id: string): Book => mustBeLoaded(dev.store.getState().books.find((b) => b.id === id)!);
const chapters = (dev: TestDevice, id: string) => book(dev, id).items.filter((i) => i.kind === 'chapter');
const writes = (drive: FakeDrive, from: number) => drive.calls.filter((c) => c.n > from && c.method !== 'GET');
const filesIn = (drive: FakeDrive, folder: string) => drive.live().filter((f) => f.parents.includes(folder));
const edit = (dev: TestDevice, bookId: string, itemId: string, body: string) => {
  dev.store.getState().openBook(bookId);
  dev.store.getState().setBody(itemId, body);
};

describe.each([
  ['listing every folder', false],
  ['asking Drive’s change list first', true],
])('a Drive pass, %s', (_path, changeList) => {
  const testDevice = (drive: FakeDrive, account: Account | null = null) => makeDevice(drive, account, changeList);

  it('lays a new library out as a root, a folder per book, a file per chapter and the document, then writes nothing more', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const id = writeBook(a, 'Yol: Bir', ['# The Road\n\nFirst.', '# Two\n\nSecond.']);
    a.store.getState().addItem('note');
    await a.pass();

    const root = drive.live().find((f) => f.appProperties.twRoot === '1')!;
    expect(root).toMatchObject({ name: 'Tomewright', mimeType: FOLDER, parents: [] });
    const folder = filesIn(drive, root.id)[0];
    expect(folder).toMatchObject({ name: 'Yol Bir', appProperties: { twBook: id } });
    expect(filesIn(drive, folder.id).map((f) => f.name).sort()).toEqual(['01-The Road.md', '02-Two.md', '03-New note.md', 'kitap.json']);
    const doc = JSON.parse(drive.text(filesIn(drive, folder.id).find((f) => f.name === 'kitap.json')!));
    expect(doc).toMatchObject({ format: 'tomewright-book', id, title: 'Yol: Bir', items: expect.any(Array) });

    const before = drive.count;
    await a.pass();
    // The change list alone, or the root, the book folders and the one book's folder.
    expect(drive.count - before).toBe(changeList ? 1 : 3);
    expect(writes(drive, before)).toEqual([]);
  });

  it('brings a book made on one device into another, and the other device’s edit back', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const b = testDevice(drive);
    const id = writeBook(a, 'Shared', ['# One\n\nA text.', '# Two\n\nMore.']);
    a.store.getState().addItem('part');
    a.store.getState().updateBook(id, { author: 'Ada', contact: 'Quay Street' });
    await a.pass();
    await b.pass();

    const there = book(b, id);
    expect(there).toMatchObject({ title: 'Shared', author: 'Ada', contact: 'Quay Street' });
    expect(there.items.map((i) => [i.kind, i.body])).toEqual(book(a, id).items.map((i) => [i.kind, i.body]));

    edit(b, id, there.items[1].id, '# Two\n\nMore, from B.');
    await b.pass();
    await a.pass();
    expect(chapters(a, id)[1].body).toBe('# Two\n\nMore, from B.');
    expect(versionsIn(chapters(a, id)[1])[0]).toMatchObject({ label: 'drive', body: '# Two\n\nMore.' });
    expect(book(a, id).items.some((i) => i.title === '__conflict__')).toBe(false);

    // Contact lines cleared on one device are cleared on the other.
    a.store.getState().updateBook(id, { contact: '' });
    await a.pass();
    await b.pass();
    expect(book(b, id)).not.toHaveProperty('contact');
  });

  it('keeps both texts when a chapter changed on both sides, and uploads the copy next time', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const b = testDevice(drive);
    const id = writeBook(a, 'Both', ['# The Road\n\nBase.']);
    await a.pass();
    await b.pass();
    const item = chapters(a, id)[0].id;
    edit(a, id, item, '# The Road\n\nWords of A.');
    edit(b, id, item, '# The Road\n\nWords of B.');
    await a.pass();
    await b.pass();

    const [taken, copy] = chapters(b, id);
    expect(taken.body).toBe('# The Road\n\nWords of A.');
    expect(versionsIn(taken)[0]).toMatchObject({ label: 'drive', body: '# The Road\n\nWords of B.' });
    expect(copy).toMatchObject({ title: '__conflict__', body: '# The Road\n\nWords of B.' });

    await b.pass();
    const uploaded = drive.live().find((f) => f.appProperties.twId === copy.id)!;
    expect(uploaded).toMatchObject({ name: '02-The Road (çakışan kopya).md', appProperties: { twConflict: '1' } });
    await a.pass();
    expect(chapters(a, id).map((i) => i.body)).toEqual(['# The Road\n\nWords of A.', '# The Road\n\nWords of B.']);
    const before = drive.count;
    await a.pass();
    await b.pass();
    expect(writes(drive, before)).toEqual([]);
  });

  it('lets a side that holds only headings give way', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const b = testDevice(drive);
    const id = writeBook(a, 'Heads', ['# One\n\nBase one.', '# Two\n\nBase two.']);
    await a.pass();
    await b.pass();
    const [one, two] = chapters(a, id).map((i) => i.id);
    edit(a, id, one, '# One\n\n');
    edit(b, id, one, '# One\n\nB wrote this.');
    edit(a, id, two, '# Two\n\nA wrote this.');
    edit(b, id, two, '# Two\n');
    await b.pass();
    await a.pass();
    expect(chapters(a, id).map((i) => i.body)).toEqual(['# One\n\nB wrote this.', '# Two\n\nA wrote this.']);
    expect(drive.text(drive.live().find((f) => f.appProperties.twId === two)!)).toBe('# Two\n\nA wrote this.');
  });

  it('moves a chapter trashed on Drive to the book’s trash only while it is unchanged here', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const id = writeBook(a, 'Trash', ['# Keep\n\nk', '# Gone\n\ng', '# Edited\n\ne']);
    await a.pass();
    const [, gone, edited] = chapters(a, id).map((i) => i.id);
    for (const f of drive.live().filter((f) => f.appProperties.twId === gone || f.appProperties.twId === edited)) drive.change(f.id, { trashed: true });
    edit(a, id, edited, '# Edited\n\ne, and more');
    await a.pass();
    expect(chapters(a, id).map((i) => [i.id, i.trashed !== undefined, i.body])).toEqual([
      [chapters(a, id)[0].id, false, '# Keep\n\nk'],
      [gone, true, '# Gone\n\ng'],
      [edited, false, '# Edited\n\ne, and more'],
    ]);
    expect(drive.live().filter((f) => f.appProperties.twId === edited)).toHaveLength(1);
    // The trashed chapter is not sent back: that would bring it back where it was deleted.
    expect(drive.live().filter((f) => f.appProperties.twId === gone)).toHaveLength(0);
  });

  it('removes nothing when every chapter file of the folder went', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const id = writeBook(a, 'Empty', ['# A\n\na', '# B\n\nb']);
    await a.pass();
    for (const f of drive.live().filter((f) => f.appProperties.twId)) drive.change(f.id, { trashed: true });
    await a.pass();
    expect(chapters(a, id)).toHaveLength(2);
    expect(drive.live().filter((f) => f.appProperties.twId)).toHaveLength(2);
  });

  it('renames files whose names moved, without sending their text', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const id = writeBook(a, 'Moves', ['# A\n\na', '# B\n\nb', '# C\n\nc']);
    await a.pass();
    const [first, , third] = chapters(a, id).map((i) => i.id);
    a.store.getState().moveItem(third, first);
    const before = drive.count;
    await a.pass();
    expect(drive.live().filter((f) => f.appProperties.twId).map((f) => f.name).sort()).toEqual(['01-C.md', '02-A.md', '03-B.md']);
    expect(writes(drive, before).filter((c) => c.path.startsWith('/upload') && c.query.includes('multipart') && !c.path.endsWith('s'))).toHaveLength(1); // the document only
    const again = drive.count;
    await a.pass();
    expect(writes(drive, again)).toEqual([]);
  });

  it('leaves text typed during a pass alone and decides again at the next pass', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const b = testDevice(drive);
    const id = writeBook(a, 'Typing', ['# T\n\nbase']);
    await a.pass();
    await b.pass();
    const item = chapters(a, id)[0].id;
    edit(b, id, item, '# T\n\nfrom B');
    await b.pass();
    // While A downloads B's text, the writer types on A.
    const fetch = drive.fetch;
    drive.fetch = async (input, init) => {
      const answer = await fetch(input, init);
      if (String(input).includes('alt=media') && init?.method === undefined) edit(a, id, item, '# T\n\nbase, typed on A');
      return answer;
    };
    await a.pass();
    drive.fetch = fetch;
    expect(chapters(a, id)[0].body).toBe('# T\n\nbase, typed on A');
    await a.pass();
    const all = chapters(a, id).map((i) => i.body);
    expect(all).toEqual(['# T\n\nfrom B', '# T\n\nbase, typed on A']);
  });

  it('stops an owner switch mid-pass before anything reaches the new owner’s library', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    writeBook(a, 'Guest book', ['# G\n\nguest']);
    const fetch = drive.fetch;
    drive.fetch = async (input, init) => {
      const answer = await fetch(input, init);
      if (drive.count === 4) a.switchTo({ id: 'u1' });
      return answer;
    };
    await expect(a.pass()).rejects.toEqual(new DriveFailure('library_changed'));
    drive.fetch = fetch;
    expect(a.store.getState().books).toEqual([]);
    expect(a.store.getState().driveTrash).toEqual([]);
  });

  it('in account mode leaves a trashed chapter’s file under its name, as it leaves its text', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive, { id: 'u1' });
    const id = writeBook(a, 'Bin', ['# A\n\na', '# B\n\nb', '# C\n\nc']);
    await a.pass();
    a.store.getState().trashItem(chapters(a, id)[0].id);
    await a.pass();
    expect(drive.live().filter((f) => f.appProperties.twId).map((f) => f.name).sort()).toEqual(['01-A.md', '01-B.md', '02-C.md']);
    const again = drive.count;
    await a.pass();
    expect(writes(drive, again)).toEqual([]);
  });

  it('in account mode writes under the account’s own root and lets nothing in from Drive', async () => {
    const drive = new FakeDrive();
    const guest = testDevice(drive);
    writeBook(guest, 'Guest', ['# G\n\ng']);
    await guest.pass();
    const a = testDevice(drive, { id: 'u1' });
    const id = writeBook(a, 'Mine', ['# M\n\nmine']);
    await a.pass();
    const root = drive.live().find((f) => f.appProperties.twRoot === 'acct:u1')!;
    expect(root.name).toBe('Tomewright');
    const folder = filesIn(drive, root.id)[0];
    const file = filesIn(drive, folder.id).find((f) => f.appProperties.twId)!;
    drive.change(file.id, {}, '# M\n\nchanged in Drive');
    drive.put({ name: '09-Hand.md', parents: [folder.id], appProperties: { twId: 'hand', twKind: 'chapter' } }, 'by hand');
    drive.put({ name: 'Other', mimeType: FOLDER, parents: [root.id], appProperties: { twBook: 'elsewhere' } });
    await a.pass();
    expect(a.store.getState().books.map((b) => b.id)).toEqual([id]);
    expect(chapters(a, id).map((i) => i.body)).toEqual(['# M\n\nmine']);
    expect(drive.text(drive.files.get(file.id)!)).toBe('# M\n\nmine');
  });

  it('in account mode leaves a book the service listed alone until its texts come, adding no blank chapter', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive, { id: 'u1' });
    const id = writeBook(a, 'Listed', ['# L\n\nlisted']);
    await a.pass();
    const b = testDevice(drive, { id: 'u1' });
    b.store.patch((s) => ({ books: [...s.books, { id, title: 'Listed', author: '', created: 1, items: [], activeId: '', remote: true, cursor: 0 }] }));
    const before = drive.count;
    await b.pass();
    expect(book(b, id).items).toEqual([]);
    expect(writes(drive, before)).toEqual([]);
  });

  it('learns a book from Drive with its document’s details, parts and order', async () => {
    const drive = new FakeDrive();
    const root = drive.put({ name: 'Tomewright', mimeType: FOLDER, appProperties: { twRoot: '1' } });
    const folder = drive.put({ name: 'Folder name', mimeType: FOLDER, parents: [root.id], appProperties: { twBook: 'b1' } });
    drive.put({ name: 'x.md', parents: [folder.id], appProperties: { twId: 'c2', twKind: 'chapter' } }, '# Second\n\ntwo');
    drive.put({ name: 'y.md', parents: [folder.id], appProperties: { twId: 'c1', twKind: 'chapter' } }, '# First\n\none');
    drive.put({ name: 'z.md', parents: [folder.id], appProperties: { twId: 'c3', twKind: 'chapter' } }, '# Stray\n\nthree');
    const doc = { format: 'tomewright-book', v: 1, id: 'b1', title: 'Real title', author: 'Ada', genre: 'hikaye', lang: 'de', items: [{ id: 'p1', kind: 'part', title: 'Part I' }, { id: 'c1', kind: 'chapter' }, { id: 'c2', kind: 'chapter', level: 2 }] };
    drive.put({ name: 'kitap.json', mimeType: 'application/json', parents: [folder.id], appProperties: { twKind: 'meta', twBook: 'b1' } }, JSON.stringify(doc));
    const a = testDevice(drive);
    await a.pass();
    const learnt = book(a, 'b1');
    expect(learnt).toMatchObject({ title: 'Real title', author: 'Ada', genre: 'hikaye', lang: 'de' });
    expect(learnt.items.map((i) => [i.id, i.level ?? 0, i.title])).toEqual([['p1', 0, 'Part I'], ['c1', 0, ''], ['c2', 2, ''], ['c3', 0, '']]);
    expect(filesIn(drive, folder.id).map((f) => f.name).sort()).toEqual(['01-First.md', '02-Second.md', '03-Stray.md', 'kitap.json']);
    const before = drive.count;
    await a.pass();
    expect(writes(drive, before)).toEqual([]);
  });

  it('brings notes and the plan to a new device as notes and the plan, not as chapters', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const id = writeBook(a, 'Roles', ['# One\n\nText.']);
    a.store.getState().addItem('note');
    a.store.getState().addItem('plan');
    await a.pass();
    const b = testDevice(drive);
    await b.pass();
    const roles = (dev: TestDevice) => book(dev, id).items.map((i) => [i.id, i.title]);
    expect(roles(b)).toEqual(roles(a));
    expect(roles(b).map(([, title]) => title)).toEqual(['', '__note__', '__plan__']);
  });

  it('carries chapter targets both ways, and keeps them when a document from an older device names none', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const b = testDevice(drive);
    const id = writeBook(a, 'Targets', ['# One\n\nText.', '# Two\n\nMore.']);
    const [one, two] = chapters(a, id);
    a.store.getState().setTarget(one.id, 3000);
    await a.pass();
    await b.pass();
    expect(chapters(b, id).map((i) => i.target)).toEqual([3000, undefined]);

    b.store.getState().openBook(id);
    b.store.getState().setTarget(one.id, null);
    b.store.getState().setTarget(two.id, 1500);
    await b.pass();
    await a.pass();
    expect(chapters(a, id).map((i) => i.target)).toEqual([undefined, 1500]);

    // An older device rewrites the document without targets: the ones held here stay.
    const file = drive.live().find((f) => f.appProperties.twKind === 'meta' && f.appProperties.twBook === id)!;
    const older = JSON.parse(drive.text(file));
    delete older.chapterTargets;
    for (const entry of older.items) delete entry.target;
    older.title = 'Renamed elsewhere';
    drive.change(file.id, {}, JSON.stringify(older));
    await a.pass();
    expect(book(a, id).title).toBe('Renamed elsewhere');
    expect(chapters(a, id).map((i) => i.target)).toEqual([undefined, 1500]);
  });

  it('starts a new folder for a book whose folder was trashed on Drive, and sends everything again', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const id = writeBook(a, 'Moved', ['# A\n\na', '# B\n\nb']);
    await a.media.put('cov', new Blob(['img'], { type: 'image/jpeg' }));
    a.store.patch((s) => ({ books: s.books.map((x) => (x.id === id ? { ...x, cover: { id: 'cov', name: 'kapak.jpg', type: 'image/jpeg', size: 3, up: true } } : x)) }));
    await a.pass();
    const old = book(a, id).drive!.folderId!;
    drive.change(old, { trashed: true });
    await a.pass();
    const folder = book(a, id).drive!.folderId!;
    expect(folder).not.toBe(old);
    expect(filesIn(drive, folder).map((f) => f.name).sort()).toEqual(['01-A.md', '02-B.md', 'kapak.jpg', 'kitap.json']);
    expect(chapters(a, id).map((i) => i.body)).toEqual(['# A\n\na', '# B\n\nb']);
    expect(book(a, id).cover).toMatchObject({ id: 'cov' });
  });

  it('still takes in a change made elsewhere when Drive has forgotten where its change list stood', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const b = testDevice(drive);
    const id = writeBook(a, 'Lost', ['# L\n\nbase']);
    await a.pass();
    await b.pass();
    await a.pass();
    edit(b, id, chapters(b, id)[0].id, '# L\n\nfrom B');
    await b.pass();
    drive.expireChanges();
    await a.pass();
    expect(chapters(a, id)[0].body).toBe('# L\n\nfrom B');
    const before = drive.count;
    await a.pass();
    expect(drive.count - before).toBe(changeList ? 1 : 3);
  });

  it('refuses a chapter file too big to be a chapter before downloading it, and ignores an oversized document', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const b = testDevice(drive);
    const id = writeBook(a, 'Big', ['# B\n\nsmall']);
    await a.pass();
    const meta = drive.live().find((f) => f.name === 'kitap.json')!;
    drive.change(meta.id, {}, JSON.stringify({ format: 'tomewright-book', v: 1, id, title: 'Huge', author: '', items: [], pad: 'x'.repeat(MAX_DOCUMENT_BYTES) }));
    await b.pass();
    expect(book(b, id).title).toBe('Big');
    const file = drive.live().find((f) => f.appProperties.twId)!;
    drive.change(file.id, {}, 'y'.repeat(MAX_CHAPTER_BYTES + 1));
    const downloads = () => drive.calls.filter((c) => c.path === `/drive/v3/files/${file.id}` && c.query === '?alt=media').length;
    const before = downloads();
    await expect(a.pass()).rejects.toThrow('drive file too big');
    expect(downloads()).toBe(before);
    expect(chapters(a, id)[0].body).toBe('# B\n\nsmall');
  });

  it('drops a Drive trash id that Drive no longer knows and goes on', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    writeBook(a, 'T', ['# x\n\ny']);
    await a.pass();
    const doomed = drive.put({ name: 'old', parents: [] });
    a.store.setState({ driveTrash: ['missing', doomed.id] });
    await a.pass();
    expect(a.store.getState().driveTrash).toEqual([]);
    expect(drive.files.get(doomed.id)!.trashed).toBe(true);
  });

  it('carries a cover to Drive and from there to another device with its bytes', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const b = testDevice(drive);
    const id = writeBook(a, 'Covered', ['# c\n\nc']);
    const bytes = new Blob([new Uint8Array([1, 2, 3])], { type: 'image/png' });
    await a.media.put('cov', bytes);
    a.store.patch((s) => ({ books: s.books.map((x) => (x.id === id ? { ...x, cover: { id: 'cov', name: 'kapak.png', type: 'image/png', size: 3, up: true } } : x)) }));
    await a.pass();
    expect(book(a, id).cover).toMatchObject({ id: 'cov', drive: { fileId: expect.any(String) } });
    expect(book(a, id).cover!.up).toBeUndefined();
    await b.pass();
    const cover = book(b, id).cover!;
    expect(cover).toMatchObject({ name: 'kapak.png', type: 'image/png', size: 3 });
    expect(new Uint8Array(await b.media.blobs.get(cover.id)!.arrayBuffer())).toEqual(new Uint8Array([1, 2, 3]));
  });

  it('is finished by the next pass after a failure at any call, with nothing lost or doubled', async () => {
    for (const failure of ['500', 'drop', '401', '403'] as Failure[]) {
      for (let n = 1; ; n++) {
        const drive = new FakeDrive();
        const a = testDevice(drive);
        const b = testDevice(drive);
        const id = writeBook(a, 'Steady', ['# One\n\nfirst', '# Two\n\nsecond']);
        await a.pass();
        await b.pass();
        const [one] = chapters(a, id).map((i) => i.id);
        edit(b, id, one, '# One\n\nfirst, B');
        await b.pass();
        edit(a, id, one, '# One\n\nfirst, A');
        a.store.getState().addItem('chapter');
        const added = a.store.getState().books.find((x) => x.id === id)!.items.at(-1)!.id;
        edit(a, id, added, '# Three\n\nthird');

        const start = drive.count;
        drive.failAt(n, failure);
        const failed = await a.pass().then(() => false, () => true);
        if (!failed) {
          expect(drive.count - start).toBeLessThan(n); // every call of the pass has been failed in turn
          break;
        }
        // The copy made by the conflict goes up at A's next pass and reaches B at B's.
        await a.pass();
        await b.pass();
        await a.pass();
        await b.pass();
        const texts = chapters(a, id).map((i) => i.body).sort();
        expect(texts, `${failure} at call ${n}`).toEqual(['# One\n\nfirst, A', '# One\n\nfirst, B', '# Three\n\nthird', '# Two\n\nsecond']);
        expect(chapters(b, id).map((i) => i.body).sort()).toEqual(texts);
        const onDrive = drive.live().filter((f) => f.appProperties.twId);
        expect(new Set(onDrive.map((f) => f.appProperties.twId)).size, `${failure} at call ${n}`).toBe(onDrive.length);
        expect(onDrive.map((f) => drive.text(f)).sort()).toEqual(texts);
        expect(drive.live().filter((f) => f.appProperties.twKind === 'meta')).toHaveLength(1);
        const settled = drive.count;
        await a.pass();
        expect(writes(drive, settled), `${failure} at call ${n}: ${JSON.stringify(writes(drive, settled))}`).toEqual([]);
      }
    }
  }, 120_000);
});
