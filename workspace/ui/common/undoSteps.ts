// Trashing and deleting with an offer to undo instead of a question. Each step
// names its book, so an undo still lands there after the writer moved on.
import { displayTitle } from '../../model/helpers';
import * as ops from '../../model/operations';
import type { Book, BookItem, ShelfBook, Workspace } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../../i18n/translate';
import { offerUndo } from './undoable';

function inBook(bookId: string, change: (ws: Workspace) => Partial<Workspace>): void {
  workspaceStore.patch((s) => (s.books.some((b) => b.id === bookId) ? change({ ...s, activeBookId: bookId }) : {}));
}

function itemName(item: BookItem, lang: string): string {
  return displayTitle(item, translate(lang, item.kind === 'part' ? 'newPart' : item.level === 2 ? 'untitledScene' : 'untitled'));
}

/** Trashes an item of the open book with everything under it; "Undo" brings the unit back. */
export function trashItemUndoably(item: BookItem, lang: string): void {
  const state = workspaceStore.getState();
  const bookId = state.activeBookId;
  if (!bookId) return;
  state.trashItem(item.id);
  offerUndo(`${translate(lang, 'movedToTrash')}: ${itemName(item, lang)}`, {
    undo: () => inBook(bookId, (ws) => ops.restoreItem(ws, item.id)),
  });
}

/** Holds a delete forever of a trashed unit back for the undo window; the trash hides it meanwhile. */
export function purgeItemLater(item: BookItem, lang: string): void {
  const state = workspaceStore.getState();
  const bookId = state.activeBookId;
  if (!bookId) return;
  const ids = ops.trashedUnitIds(state, item.id);
  offerUndo(
    `${translate(lang, 'deletedForever')}: ${itemName(item, lang)}`,
    { undo: () => undefined, commit: () => inBook(bookId, (ws) => ops.purgeItems(ws, ids, Date.now())) },
    ids,
  );
}

/** Moves a book to the trash; "Undo" puts it back on the shelf. */
export function trashBookUndoably(book: ShelfBook, lang: string): void {
  workspaceStore.getState().trashBook(book.id);
  offerUndo(`${translate(lang, 'movedToTrash')}: ${book.title || translate(lang, 'untitledBook')}`, {
    undo: () => workspaceStore.getState().restoreBook(book.id),
  });
}
