// Reading one owner's Workspace: the head and its pieces in one transaction, a
// library in an older layout carried over, a newer journal laid on top, and
// anything damaged kept aside before it is ever written over.
import type { JournalEntry } from './journal';
import type { KeyValue } from './kv';
import { normaliseWorkspace } from './normalise';
import { bodyPrefix, emptyStored, headKey, pieceId, type StoredState } from './storedLayout';
import { readOlderLibrary, withTexts, type OlderLibrary } from './storedMigration';
import type { BookItem, ItemHistory, ItemVersion, LoadedWorkspace, Workspace } from './types';
import { takeStoredWords } from './wordCounts';

export { legacyKey } from './storedMigration';

/** Where a value that could not be taken as it was is kept before its key is written over. */
export function backupKey(key: string, now: number): string {
  return `tomewright:backup:${key.replace(/^tomewright:platform:(v1:)?/, '')}:${now}`;
}

export interface LoadedOwner {
  workspace: LoadedWorkspace;
  stored: StoredState;
  /** Raw values to copy to a backup key in the same write that first puts over their key. */
  guards: Map<string, unknown>;
  /** A library in an older layout, carried over by the first write. */
  older?: OlderLibrary;
  /** The stamp of a journal laid over the stored state; its content is not yet in the database. */
  journal?: number;
  /** Nothing at all was stored for this owner. */
  empty: boolean;
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** The owner's bodies, by `pieceId`; a value that is not a text is kept aside. */
function sortBodies(owner: string | null, values: Map<string, unknown>, guards: Map<string, unknown>): Map<string, string> {
  const prefix = bodyPrefix(owner);
  const bodies = new Map<string, string>();
  for (const [key, value] of values) {
    if (typeof value === 'string') bodies.set(key.slice(prefix.length), value);
    else guards.set(key, value);
  }
  return bodies;
}

export async function loadOwner(
  kv: KeyValue,
  owner: string | null,
  defaults: LoadedWorkspace,
  now: number,
  journal: JournalEntry | null,
): Promise<LoadedOwner> {
  // Versions stay where they are: they are read when the writer looks at them.
  const [rawHead, bodyValues] = await Promise.all([kv.get(headKey(owner)), kv.readPrefix(bodyPrefix(owner))]);
  const guards = new Map<string, unknown>();
  const stored = emptyStored(owner);

  let older: OlderLibrary | undefined;
  let dbWorkspace: LoadedWorkspace;
  let empty = false;
  if (rawHead !== undefined) {
    const bodies = sortBodies(owner, bodyValues, guards);
    stored.bodies = bodies;
    if (isRecord(rawHead)) {
      stored.stamp = typeof rawHead.stamp === 'number' ? rawHead.stamp : 0;
      const raw = withTexts(rawHead, (book, item) => ({ body: bodies.get(pieceId(book, item)) }));
      const loaded = normaliseWorkspace(raw, defaults, now);
      dbWorkspace = loaded.workspace;
      takeStoredWords(rawHead.words, dbWorkspace.books, (book, item) => bodies.get(pieceId(book.id, item.id)) === item.body);
      if (loaded.damaged) guards.set(headKey(owner), rawHead);
      stored.headStale = loaded.damaged;
    } else {
      dbWorkspace = defaults;
      guards.set(headKey(owner), rawHead);
      stored.headStale = true;
    }
    stored.head = dbWorkspace;
  } else {
    older = (await readOlderLibrary(kv, owner)) ?? undefined;
    empty = older === undefined;
    const loaded = normaliseWorkspace(older?.raw, defaults, now);
    dbWorkspace = loaded.workspace;
    if (older) {
      stored.stamp = older.stamp;
      if (loaded.damaged && !older.keep.some(([key]) => key === older!.rawKey)) older.keep.push([older.rawKey, older.raw]);
    }
  }

  if (journal && journal.stamp > stored.stamp) {
    // Texts the journal does not hold are the ones just read, in whichever layout they were.
    const read = new Map(dbWorkspace.books.flatMap((b) => b.items.map((i) => [pieceId(b.id, i.id), i] as const)));
    const raw = withTexts(journal.head as unknown as Record<string, unknown>, (book, item, counts) => {
      const piece = pieceId(book, item);
      return { body: journal.bodies[piece] ?? read.get(piece)?.body, ...journalHistory(journal, piece, counts, read.get(piece)) };
    });
    const workspace = normaliseWorkspace(raw, dbWorkspace, now).workspace;
    // Texts that came from the database already have their counts from its head.
    takeStoredWords(journal.head.words, workspace.books, (book, item) => journal.bodies[pieceId(book.id, item.id)] === item.body);
    stored.headStale = true;
    return { workspace, stored, guards, older, journal: journal.stamp, empty: false };
  }
  return { workspace: dbWorkspace, stored, guards, older, empty };
}

/**
 * An item's history after a journal: a journal of today's layout holds the
 * versions taken but not yet written, beside the counts in its head; an earlier
 * build's holds whole version lists. Without an entry the item keeps what the
 * database gave it, or the journal head's counts.
 */
function journalHistory(
  journal: JournalEntry,
  piece: string,
  counts: unknown,
  read: BookItem | undefined,
): { versions?: ItemVersion[]; history?: ItemHistory } {
  const listed = journal.versions[piece];
  if (!journal.versionRecords) return listed ? { versions: listed } : read?.history ? { history: read.history } : {};
  if (!listed || typeof counts !== 'object' || counts === null) return {};
  return { history: { ...(counts as ItemHistory), fresh: listed } };
}
