// One media slot (a cover or a narration) against its Drive file. Local media
// always win; a result is written only while the slot still holds the record
// it was computed for, and downloaded bytes that lose that race are deleted.
import { uuid } from '../../model/helpers';
import { replaceBook, replaceItem, without } from '../../model/records';
import type { MediaRef, ShelfBook, Workspace } from '../../model/types';
import type { DriveFile } from './driveApi';
import type { PassContext } from './passContext';

/** Covers are cut to 1800 pixels before upload; a file far bigger is recorded without fetching its bytes. */
export const MAX_EAGER_BYTES = 32 * 1024 * 1024;

export interface MediaSlot {
  bookId: string;
  /** The item whose narration this is; absent for the book's cover. */
  itemId?: string;
}

export interface SlotSync {
  slot: MediaSlot;
  remote?: DriveFile;
  name: string;
  appProperties: Record<string, string>;
  folderId: string;
  /** Fetch the bytes at once (covers), or record the file without them (narrations). */
  eager: boolean;
  emptyFolder: boolean;
}

export function readSlot(ws: Pick<Workspace, 'books'>, slot: MediaSlot): MediaRef | undefined {
  const book = ws.books.find((b) => b.id === slot.bookId);
  if (!book) return undefined;
  if (slot.itemId === undefined) return book.cover;
  return book.items.find((i) => i.id === slot.itemId)?.audio;
}

function writeSlot(books: ShelfBook[], slot: MediaSlot, ref: MediaRef | undefined): ShelfBook[] {
  return replaceBook(books, slot.bookId, (book) => {
    if (slot.itemId === undefined) return ref ? { ...book, cover: ref } : without(book, 'cover');
    return replaceItem(book, slot.itemId, (item) => (ref ? { ...item, audio: ref } : without(item, 'audio')));
  });
}

export const needsMediaUpload = (ref: MediaRef) => ref.up === true || !ref.drive;

/** Writes into the slot only when it still holds `expected` (by id; undefined: still empty). */
function replaceIf(ctx: PassContext, slot: MediaSlot, expected: string | undefined, next: (cur: MediaRef | undefined) => MediaRef | undefined): boolean {
  ctx.check();
  if (readSlot(ctx.store.getState(), slot)?.id !== expected) return false;
  ctx.store.patch((s) => ({ books: writeSlot(s.books, slot, next(readSlot(s, slot))) }));
  return true;
}

async function learn(ctx: PassContext, file: DriveFile, eager: boolean): Promise<MediaRef> {
  const ref: MediaRef = { id: uuid(), name: file.name, type: file.mimeType, size: file.size, drive: { fileId: file.id, version: file.version } };
  if (eager && file.size <= MAX_EAGER_BYTES) await ctx.media.put(ref.id, await ctx.api.downloadBlob(file.id, MAX_EAGER_BYTES));
  return ref;
}

export async function syncMediaSlot(ctx: PassContext, s: SlotSync): Promise<void> {
  ctx.check();
  const local = readSlot(ctx.store.getState(), s.slot);
  if (local && needsMediaUpload(local)) {
    const blob = await ctx.media.get(local.id);
    if (!blob) return; // stays in need of upload until its bytes are there
    const target = local.drive?.fileId ?? s.remote?.id ?? null;
    const metadata = { name: s.name, mimeType: local.type, appProperties: s.appProperties, ...(target ? {} : { parents: [s.folderId] }) };
    const stamp = await ctx.api.uploadResumable(target, metadata, blob);
    replaceIf(ctx, s.slot, local.id, (cur) => cur && { ...without(cur, 'up'), drive: { fileId: stamp.id, version: stamp.version } });
    return;
  }
  const remote = s.remote;
  if (!local && remote) {
    const ref = await learn(ctx, remote, s.eager);
    if (!replaceIf(ctx, s.slot, undefined, () => ref)) void ctx.media.delete(ref.id);
    return;
  }
  if (local?.drive && remote && (local.drive.fileId !== remote.id || String(local.drive.version) !== remote.version)) {
    const ref = await learn(ctx, remote, s.eager);
    // The old blob goes with the write that stops naming it (local persistence).
    if (!replaceIf(ctx, s.slot, local.id, () => ref)) void ctx.media.delete(ref.id);
    return;
  }
  if (local?.drive && !remote && !s.emptyFolder) replaceIf(ctx, s.slot, local.id, () => undefined);
}
