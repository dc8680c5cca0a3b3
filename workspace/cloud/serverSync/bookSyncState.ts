// Each book's standing with the account service, as the library shows it:
// synced, waiting to be sent, holding a clash, or stopped by an error of its own.
// Errors live in memory only; the next exchange of the book clears or renews them.
import { needsUpload } from '../../model/helpers';
import { hasClash } from '../../model/conflictCopy';
import type { Book, ShelfBook } from '../../model/types';

export type BookSyncState = 'synced' | 'waiting' | 'clash' | 'error';

/** Why a book's exchange failed while the pass went on with the others. */
export type BookSyncError = 'too_large' | 'account_full' | 'malformed' | 'failed';

export interface BookErrors {
  /** Marks the book with its own error; the library card shows it until the book next syncs. */
  record(bookId: string, error: BookSyncError): void;
  /** The book's exchange went through: its error, if any, goes. */
  clear(bookId: string): void;
  get(bookId: string): BookSyncError | undefined;
  /** Every change of the record; returns the removal. */
  subscribe(listener: () => void): () => void;
  /** A new record after every change, for views that compare identities. */
  snapshot(): ReadonlyMap<string, BookSyncError>;
}

export function createBookErrors(): BookErrors {
  let errors: ReadonlyMap<string, BookSyncError> = new Map();
  const listeners = new Set<() => void>();
  const change = (next: Map<string, BookSyncError>) => {
    errors = next;
    for (const listener of [...listeners]) listener();
  };
  return {
    record(bookId, error) {
      if (errors.get(bookId) === error) return;
      change(new Map(errors).set(bookId, error));
    },
    clear(bookId) {
      if (!errors.has(bookId)) return;
      const next = new Map(errors);
      next.delete(bookId);
      change(next);
    },
    get: (bookId) => errors.get(bookId),
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    snapshot: () => errors,
  };
}

/** How many changes of the book the service has not accepted yet. */
export function waitingInBook(book: ShelfBook): number {
  // Deleted elsewhere, nothing of it goes to the service unless the writer restores it as a new book.
  if (book.goneElsewhere !== undefined) return 0;
  let count = book.items.filter(needsUpload).length + (book.removed?.length ?? 0);
  if (book.metaDirty) count += 1;
  if (book.orderDirty) count += 1;
  if (book.trashDirty) count += 1;
  // A book the service never saw waits as a whole, even when its items are counted.
  return !book.remote && count === 0 ? 1 : count;
}

/** Everything the library holds that the service has not accepted yet, deletions of books included. */
export function waitingCount(ws: { books: ShelfBook[]; deletedBooks: string[] }): number {
  return ws.books.reduce((sum, book) => sum + waitingInBook(book), ws.deletedBooks.length);
}

/** A book's state, the most urgent first: an error, then a clash, then what waits. */
export function bookSyncState(book: ShelfBook, error: BookSyncError | undefined): BookSyncState {
  if (error) return 'error';
  if (book.syncConflict || hasClash(book)) return 'clash';
  return waitingInBook(book) > 0 ? 'waiting' : 'synced';
}
