// The unload-proof journal: when the page is hidden or goes away, the changes
// not yet committed to the database are written synchronously into local
// storage, which survives a reload or a closed tab where an IndexedDB write
// begun at that moment does not. The next start lays it over what is stored.
import { headOf, type PieceChange, type StoredHead } from './storedLayout';
import { pieceKeyedTexts } from './storedMigration';
import type { ItemVersion, Workspace } from './types';

export interface JournalEntry {
  stamp: number;
  head: StoredHead;
  /** Texts by `pieceId`: book and item. */
  bodies: Record<string, string>;
  /** By `pieceId`. */
  versions: Record<string, ItemVersion[]>;
  gone: string[];
  /** Marks texts keyed by book and item; earlier builds keyed them by item alone. */
  pieces: 'book';
  /**
   * Marks `versions` as the versions taken but not yet written, each item's
   * counts in the head; earlier builds journalled whole version lists.
   */
  versionRecords?: true;
}

export interface Journal {
  /** Writes the entry; false when local storage refused it (too big, or unavailable). */
  write(owner: string | null, ws: Workspace, change: PieceChange, stamp: number): boolean;
  read(owner: string | null): JournalEntry | null;
  /** Removes the owner's journal once a write at least as new as it has committed. */
  clearUpTo(owner: string | null, stamp: number): void;
}

export function journalKey(owner: string | null): string {
  return `tomewright:journal:${owner ?? 'guest'}`;
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

function parseEntry(text: string | null): JournalEntry | null {
  if (!text) return null;
  try {
    const entry = JSON.parse(text) as unknown;
    if (
      isRecord(entry) &&
      typeof entry.stamp === 'number' &&
      isRecord(entry.head) &&
      Array.isArray(entry.head.books) &&
      isRecord(entry.bodies) &&
      isRecord(entry.versions) &&
      Array.isArray(entry.gone)
    ) {
      if (entry.pieces === 'book') return entry as unknown as JournalEntry;
      const bodies = pieceKeyedTexts(entry.head, entry.bodies as Record<string, string>);
      const versions = pieceKeyedTexts(entry.head, entry.versions as Record<string, ItemVersion[]>);
      return { ...(entry as unknown as JournalEntry), bodies, versions, pieces: 'book' };
    }
  } catch {
    // a damaged journal is no journal; the database still holds the last committed state
  }
  return null;
}

export function createJournal(storage: () => Storage | undefined): Journal {
  // Stamps of entries this page knows of, so a commit clears only what it covers.
  const known = new Map<string, number>();
  const store = () => {
    try {
      return storage();
    } catch {
      return undefined;
    }
  };

  return {
    write(owner, ws, change, stamp) {
      const target = store();
      if (!target) return false;
      const entry: JournalEntry = {
        stamp,
        head: headOf(ws, stamp),
        bodies: Object.fromEntries(change.bodies),
        versions: Object.fromEntries(change.versions),
        gone: change.gone,
        pieces: 'book',
        versionRecords: true,
      };
      try {
        target.setItem(journalKey(owner), JSON.stringify(entry));
        known.set(journalKey(owner), stamp);
        return true;
      } catch {
        // Too big for local storage: the IndexedDB flush that follows is all there is.
        return false;
      }
    },
    read(owner) {
      const entry = parseEntry(store()?.getItem(journalKey(owner)) ?? null);
      if (entry) known.set(journalKey(owner), entry.stamp);
      return entry;
    },
    clearUpTo(owner, stamp) {
      const key = journalKey(owner);
      const entryStamp = known.get(key);
      if (entryStamp === undefined || entryStamp > stamp) return;
      known.delete(key);
      try {
        store()?.removeItem(key);
      } catch {
        // nothing to do: a stale journal is older than the database and is not applied
      }
    },
  };
}
