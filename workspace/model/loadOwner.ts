// Reading one owner's Workspace: the head, then the texts of the open book
// (every other book stays cold, counted from the counts stored beside its
// texts), a library in an older layout carried over whole, a newer journal laid
// on top of a whole read, and anything damaged kept aside before it is ever
// written over.
import type { JournalEntry } from './journal';
import type { KeyValue } from './kv';
import { normaliseWorkspace } from './normalise';
import { coldBook } from './coldBooks';
import { bodyPrefix, bookBodyPrefix, emptyStored, headKey, pieceId, type StoredState } from './storedLayout';
import { readOlderLibrary, withTexts, type OlderLibrary } from './storedMigration';
import type { BookItem, ItemHistory, ItemVersion, LoadedWorkspace, ShelfBook, Workspace } from './types';
import { storedBookWords, takeStoredWords } from './wordCounts';

export { legacyKey } from './storedMigration';

/** Where a value that could not be taken as it was is kept before its key is written over. */
export function backupKey(key: string, now: number): string {
  return `tomewright:backup:${key.replace(/^tomewright:platform:(v1:)?/, '')}:${now}`;
}

export interface LoadedOwner {
  workspace: Workspace;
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

/**
 * The books whose texts a start leaves on disk, each with its stored counts and
 * quoted line: every book but the open one, as long as the counts stored with
 * the head are there to show it on the shelf.
 */
function coldCandidates(rawHead: Record<string, unknown>): Map<string, Record<string, number>> {
  const cold = new Map<string, Record<string, number>>();
  if (!Array.isArray(rawHead.books)) return cold;
  for (const book of rawHead.books) {
    const id = isRecord(book) ? book.id : undefined;
    if (typeof id !== 'string' || id === rawHead.activeBookId) continue;
    const words = storedBookWords(rawHead.words, id);
    if (words) cold.set(id, words);
  }
  return cold;
}

/** The stored texts of the books to read now, by key. */
async function readBodies(kv: KeyValue, owner: string | null, rawHead: unknown, cold: ReadonlyMap<string, unknown>): Promise<Map<string, unknown>> {
  if (cold.size === 0 || !isRecord(rawHead) || !Array.isArray(rawHead.books)) return kv.readPrefix(bodyPrefix(owner));
  const ids = new Set(rawHead.books.map((b) => (isRecord(b) && typeof b.id === 'string' ? b.id : '')).filter((id) => id !== '' && !cold.has(id)));
  const parts = await Promise.all([...ids].map((id) => kv.readPrefix(bookBodyPrefix(owner, id))));
  return new Map(parts.flatMap((part) => [...part]));
}

const excerptOf = (rawHead: Record<string, unknown>, id: string): string | undefined => {
  const excerpts = rawHead.excerpts;
  const line = isRecord(excerpts) ? excerpts[id] : undefined;
  return typeof line === 'string' ? line : undefined;
};

/**
 * Reads an owner's library. `whole` reads every book's texts (a copy of the
 * guest's books into an account needs them all); otherwise books other than
 * the open one stay cold. A journal newer than the database is laid over a
 * whole read, so no text it lacks is taken from a book never read.
 */
export async function loadOwner(
  kv: KeyValue,
  owner: string | null,
  defaults: LoadedWorkspace,
  now: number,
  journal: JournalEntry | null,
  whole = false,
): Promise<LoadedOwner> {
  // Versions stay where they are: they are read when the writer looks at them.
  const rawHead = await kv.get(headKey(owner));
  const stampOf = isRecord(rawHead) && typeof rawHead.stamp === 'number' ? rawHead.stamp : 0;
  const journalled = journal !== null && journal.stamp > stampOf;
  const cold = whole || journalled || !isRecord(rawHead) ? new Map<string, Record<string, number>>() : coldCandidates(rawHead);
  const bodyValues = await readBodies(kv, owner, rawHead, cold);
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
      // A cold book's items pass through as empty texts only to be checked like any other; they lose them below.
      const raw = withTexts(rawHead, (book, item) => ({ body: bodies.get(pieceId(book, item)) }));
      const loaded = normaliseWorkspace(raw, defaults, now);
      dbWorkspace = loaded.workspace;
      takeStoredWords(rawHead.words, dbWorkspace.books, (book, item) => !cold.has(book.id) && bodies.get(pieceId(book.id, item.id)) === item.body);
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
  if (cold.size === 0 || !isRecord(rawHead)) return { workspace: dbWorkspace, stored, guards, older, empty };
  const books: ShelfBook[] = dbWorkspace.books.map((book) => {
    const words = cold.get(book.id);
    return words ? coldBook(book, words, excerptOf(rawHead, book.id)) : book;
  });
  const workspace: Workspace = { ...dbWorkspace, books };
  stored.head = workspace;
  return { workspace, stored, guards, older, empty };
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
