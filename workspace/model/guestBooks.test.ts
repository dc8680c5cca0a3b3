import { describe, expect, it } from 'vitest';
import { clashesOf, copyOrigin, makeConflictCopy } from './conflictCopy';
import { booksToOffer, copyGuestBook } from './guestBooks';
import type { MediaStore } from './media';
import type { Book, BookItem } from './types';

function memoryMedia(): MediaStore & { blobs: Map<string, Blob> } {
  const blobs = new Map<string, Blob>();
  return { blobs, fresh: new Set(), put: async (id, b) => void blobs.set(id, b), get: async (id) => blobs.get(id), delete: async (id) => void blobs.delete(id) };
}
const item = (id: string, extra: Partial<BookItem> = {}): BookItem => ({ id, kind: 'chapter', title: '', body: `# ${id}`, updated: 5, versions: [], ...extra });

describe('guest books', () => {
  const guest: Book = {
    id: 'g1',
    title: 'Novel',
    author: 'Ada',
    contact: 'Quay Street',
    genre: 'roman',
    lang: 'en',
    created: 7,
    activeId: 's',
    mark: { item: 's', pos: 3 },
    cover: { id: 'cov', name: 'kapak.jpg', type: 'image/jpeg', size: 4, drive: { fileId: 'd' } },
    items: [
      item('p', { kind: 'part', title: 'One', seq: 2 }),
      item('c', { versions: [{ t: 1, body: 'old', label: 'manual' }], drive: { fileId: 'x' } }),
      item('s', { level: 2, audio: { id: 'aud', name: 'a.mp3', type: 'audio/mpeg', size: 2 } }),
      item('n', { title: '__note__' }),
      item('t', { trashed: 9 }),
    ],
    remote: true,
    cursor: 4,
    drive: { folderId: 'f' },
  };

  it('are copied whole under new ids, media included, ready to go up as a new book', async () => {
    const media = memoryMedia();
    media.blobs.set('cov', new Blob(['jpeg']));
    media.blobs.set('aud', new Blob(['mp']));
    const copy = await copyGuestBook(guest, media);
    expect(copy).toMatchObject({ title: 'Novel', author: 'Ada', contact: 'Quay Street', genre: 'roman', lang: 'en', created: 7, metaDirty: true, orderDirty: true, copiedFrom: 'g1' });
    expect(copy.id).not.toBe('g1');
    expect(copy).not.toHaveProperty('remote');
    expect(copy).not.toHaveProperty('drive');
    const fresh = new Set(copy.items.map((i) => i.id));
    expect(guest.items.some((i) => fresh.has(i.id))).toBe(false);
    expect(copy.items.map((i) => [i.kind, i.title, i.level, i.trashed, i.dirty, i.seq, i.drive])).toEqual([
      ['part', 'One', undefined, undefined, true, undefined, undefined],
      ['chapter', '', undefined, undefined, true, undefined, undefined],
      ['chapter', '', 2, undefined, true, undefined, undefined],
      ['chapter', '__note__', undefined, undefined, true, undefined, undefined],
      ['chapter', '', undefined, 9, true, undefined, undefined],
    ]);
    expect(copy.items[1].versions).toEqual([{ t: 1, body: 'old', label: 'manual' }]);
    expect(copy.activeId).toBe(copy.items[2].id);
    expect(copy.mark).toEqual({ item: copy.items[2].id, pos: 3 });
    expect(copy.cover!.id).not.toBe('cov');
    expect(await media.get(copy.cover!.id)).toBe(media.blobs.get('cov'));
    expect(await media.get(copy.items[2].audio!.id)).toBe(media.blobs.get('aud'));
    expect(media.blobs.has('cov')).toBe(true);
  });

  it('keep a conflict copy tied to its chapter’s new id', async () => {
    const chapter = item('c');
    const clash = { ...makeConflictCopy(chapter, 'mine', { id: 'd', name: 'Chrome on Linux' }, 3), id: 'k' };
    const copy = await copyGuestBook({ ...guest, items: [chapter, clash], cover: undefined, mark: undefined }, memoryMedia());
    expect(copyOrigin(copy.items[1].body)).toEqual({ of: copy.items[0].id, device: { id: 'd', name: 'Chrome on Linux' }, at: 3 });
    expect(clashesOf(copy).map((c) => c.item.id)).toEqual([copy.items[0].id]);
  });

  it('are offered while the account has no copy of them; trashed ones never', async () => {
    const other: Book = { ...guest, id: 'g2' };
    const gone: Book = { ...guest, id: 'g3', trashed: 1 };
    const copy = await copyGuestBook(guest, memoryMedia());
    expect(booksToOffer([guest, other, gone], [copy]).map((b) => b.id)).toEqual(['g2']);
  });
});
