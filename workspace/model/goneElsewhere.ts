// A book the account service no longer has (deleted forever on another
// device) is neither kept live as if it synced nor erased: it moves to this
// device's trash, marked, and no pass asks the service for it again. Restored,
// it comes back as a book of its own that goes up to the account anew.
import { without } from './records';
import type { ShelfBook } from './types';

export function markGoneElsewhere<B extends ShelfBook>(book: B, now: number): B {
  return { ...book, trashed: book.trashed ?? now, goneElsewhere: now };
}

/** The book out of the trash under a new id, unknown to the service and to Drive: every item goes up again. */
export function reviveGoneElsewhere<B extends ShelfBook>(book: B, id: string): B {
  let next: B = { ...book, id, items: book.items.map((item) => without(without(item, 'seq'), 'drive')) };
  for (const key of ['goneElsewhere', 'remote', 'cursor', 'removed', 'takenRemovals', 'metaDirty', 'orderDirty', 'trashDirty', 'syncConflict', 'drive'] as const)
    next = without(next, key);
  return next;
}
