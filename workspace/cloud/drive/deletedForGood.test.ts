import { describe, expect, it } from 'vitest';
import type { Book } from '../../model/types';
import { MAX_TOMBSTONES } from './tombstones';
import { FakeDrive } from './testing/fakeDrive';
import { testDevice, type TestDevice } from './testing/driveDevice';
import { loadedOnly } from '../../model/helpers';

function writeBook(dev: TestDevice, title: string, body: string): string {
  const s = dev.store.getState;
  const id = s().addBook();
  s().updateBook(id, { title });
  s().setBody(s().books.find((b) => b.id === id)!.items[0].id, body);
  return id;
}
const bookOn = (dev: TestDevice, id: string): Book | undefined => loadedOnly(dev.store.getState().books.find((b) => b.id === id));
const deleteForever = (dev: TestDevice, id: string) => {
  dev.store.getState().trashBook(id);
  dev.store.getState().purgeBook(id);
};

describe('a book deleted for good on one device', () => {
  it('is not brought back by a device that still links it: that one keeps it in its trash, words and all', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    const b = testDevice(drive);
    const id = writeBook(a, 'Doomed', '# One\n\nWords on B too.');
    await a.pass();
    await b.pass();
    expect(bookOn(b, id)?.drive?.folderId).toBeDefined();

    deleteForever(a, id);
    await a.pass();
    await b.pass();
    await a.pass();
    expect(drive.live().filter((f) => f.appProperties.twBook === id)).toEqual([]);
    expect(bookOn(a, id)).toBeUndefined();
    const kept = bookOn(b, id)!;
    expect(kept.trashed).toBeDefined();
    expect(kept.goneElsewhere).toBeDefined();
    expect(kept.items[0].body).toContain('Words on B too.');

    // Restored, it is a book of its own again, on both devices.
    b.store.getState().restoreBook(id);
    const revived = b.store.getState().books.find((x) => x.title === 'Doomed')!;
    await b.pass();
    await a.pass();
    expect(bookOn(a, revived.id)?.title).toBe('Doomed');
  });

  it('the root keeps only the newest notes, so Drive’s limit on app properties is never reached', async () => {
    const drive = new FakeDrive();
    const a = testDevice(drive);
    for (let n = 0; n < MAX_TOMBSTONES + 5; n++) {
      const id = writeBook(a, `Book ${n}`, '# x\n\ny');
      await a.pass();
      deleteForever(a, id);
      await a.pass();
    }
    const root = drive.live().find((f) => f.appProperties.twRoot === '1')!;
    expect(Object.keys(root.appProperties).filter((k) => k.startsWith('twGone.'))).toHaveLength(MAX_TOMBSTONES);
  });
});
