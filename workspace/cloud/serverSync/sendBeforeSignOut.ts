// Before signing out, what waits goes up in one last pass: the editor's newest
// text first, then a pass that starts after any running one. Whatever the pass
// could not send stays in the account's library on this device, and is named.
import type { WorkspaceStore } from '../../model/store';
import type { ShelfBook } from '../../model/types';
import { hasServerChanges } from './exchangeWire';
import type { ServerSync } from './serverSync';
import { waitingInBook } from './bookSyncState';

export interface Unsent {
  /** Books with changes the service has not accepted, and how many each holds. */
  books: { id: string; title: string; count: number }[];
  /** Books deleted here whose deletion the service has not confirmed. */
  deletions: number;
}

export function unsentOf(ws: { books: ShelfBook[]; deletedBooks: string[] }): Unsent {
  const books = ws.books.map((b) => ({ id: b.id, title: b.title, count: waitingInBook(b) })).filter((b) => b.count > 0);
  return { books, deletions: ws.deletedBooks.length };
}

/** Sends what waits; completes with nothing when all of it went up, else with what did not. */
export async function sendBeforeSignOut(store: WorkspaceStore, sync: Pick<ServerSync, 'run' | 'idle'>, online: () => boolean): Promise<Unsent | null> {
  // Reading the state hands over text the editor still holds.
  if (!hasServerChanges(store.getState())) return null;
  if (online()) {
    await sync.idle();
    await sync.run();
  }
  const state = store.getState();
  return hasServerChanges(state) ? unsentOf(state) : null;
}
