// What a refused exchange means for its book alone.
import type { BookSyncError } from './bookSyncState';

/** The book's error for an exchange's status; a 200 that could not be read is an answer out of shape. */
export function bookErrorOf(status: number): BookSyncError {
  if (status === 200) return 'malformed';
  if (status === 413) return 'too_large';
  if (status === 507) return 'account_full';
  return 'failed';
}
