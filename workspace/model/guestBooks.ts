// Books written as a guest, brought into an account only when the writer asks:
// copies with new ids (books, items, media), every item, version, note, cover
// and author kept, and nothing of the guest's library changed.
import { isConflictCopy, renameOrigin } from './conflictCopy';
import { uuid } from './helpers';
import { historyOfList } from './history';
import type { MediaStore } from './media';
import type { Book, BookItem, ItemVersion, MediaRef, ShelfBook } from './types';

/** Every version of one of the guest's items, newest first. */
export type GuestVersions = (item: BookItem) => Promise<ItemVersion[]>;

/** The guest's live books that the account holds no copy of yet. */
export function booksToOffer(guest: Book[], account: ShelfBook[]): Book[] {
  const copied = new Set(account.map((b) => b.copiedFrom).filter((id): id is string => id !== undefined));
  return guest.filter((b) => b.trashed === undefined && b.items.length > 0 && !copied.has(b.id));
}

/** The blob under a new id; a ref whose blob is gone is left behind rather than pointing at nothing. */
async function copyMedia(ref: MediaRef | undefined, media: MediaStore): Promise<MediaRef | undefined> {
  if (!ref) return undefined;
  const blob = await media.get(ref.id);
  if (!blob) return undefined;
  const copy: MediaRef = { id: uuid(), name: ref.name, type: ref.type, size: ref.size, up: true };
  await media.put(copy.id, blob);
  return copy;
}

/** Everything but what ties the item to the guest's sync and Drive copies; its versions become the copy's own. */
async function copyItem(item: BookItem, id: string, ids: Map<string, string>, media: MediaStore, versions: GuestVersions): Promise<BookItem> {
  const { seq: _seq, drive: _drive, audio, history: _history, ...kept } = item;
  const copy: BookItem = { ...kept, id, dirty: true };
  const history = item.history ? historyOfList(await versions(item)) : undefined;
  if (history) copy.history = history;
  if (isConflictCopy(item)) copy.body = renameOrigin(item.body, ids);
  const narration = await copyMedia(audio, media);
  if (narration) copy.audio = narration;
  return copy;
}

export async function copyGuestBook(book: Book, media: MediaStore, versions: GuestVersions): Promise<Book> {
  const ids = new Map(book.items.map((i) => [i.id, uuid()]));
  const items = await Promise.all(book.items.map((i) => copyItem(i, ids.get(i.id)!, ids, media, versions)));
  const copy: Book = {
    id: uuid(),
    title: book.title,
    author: book.author,
    created: book.created,
    items,
    activeId: ids.get(book.activeId) ?? '',
    metaDirty: true,
    orderDirty: true,
    copiedFrom: book.id,
  };
  if (book.contact !== undefined) copy.contact = book.contact;
  if (book.genre !== undefined) copy.genre = book.genre;
  if (book.lang !== undefined) copy.lang = book.lang;
  if (book.template !== undefined) copy.template = book.template;
  const mark = book.mark && ids.get(book.mark.item);
  if (mark) copy.mark = { item: mark, pos: book.mark!.pos };
  const cover = await copyMedia(book.cover, media);
  if (cover) copy.cover = cover;
  return copy;
}
