// Whether anything local differs from what Drive was last told. Runs on every
// change of the library, so each book's answer is kept by record: a keystroke
// recomputes only the book it rebuilt.
import type { ShelfBook, Workspace } from '../../model/types';
import { bodyHash, metaHash } from './bookDocument';
import { needsMediaUpload } from './syncMedia';

const answers = new WeakMap<ShelfBook, boolean>();

function bookChanged(book: ShelfBook): boolean {
  // Whether a text still on disk matches its Drive copy is known only once it is read.
  if (book.cold) return true;
  const drive = book.drive;
  if (!drive || drive.metaHash !== metaHash(book)) return true;
  if (book.cover && needsMediaUpload(book.cover)) return true;
  for (const item of book.items) {
    if (item.kind !== 'chapter') continue;
    if (!item.drive || item.drive.hash !== bodyHash(item)) return true;
    if (item.audio && needsMediaUpload(item.audio)) return true;
  }
  return false;
}

export function hasDriveChanges(ws: Pick<Workspace, 'books' | 'driveTrash'>): boolean {
  if (ws.driveTrash.length > 0) return true;
  for (const book of ws.books) {
    let changed = answers.get(book);
    if (changed === undefined) answers.set(book, (changed = bookChanged(book)));
    if (changed) return true;
  }
  return false;
}
