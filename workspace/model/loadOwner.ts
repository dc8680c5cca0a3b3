// Reading one owner's Workspace: the head and its pieces in one transaction, a
// library in an older layout carried over, a newer journal laid on top, and
// anything damaged kept aside before it is ever written over.
import type { JournalEntry } from './journal';
import type { KeyValue } from './kv';
import { normaliseWorkspace } from './normalise';
import { emptyStored, headKey, pieceId, piecePrefix, type StoredState } from './storedLayout';
import { readOlderLibrary, withTexts, type OlderLibrary } from './storedMigration';
import type { ItemVersion, Workspace } from './types';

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

interface Pieces {
  bodies: Map<string, string>;
  versions: Map<string, ItemVersion[]>;
}

function sortPieces(owner: string | null, values: Map<string, unknown>, guards: Map<string, unknown>): Pieces {
  const prefix = piecePrefix(owner);
  const pieces: Pieces = { bodies: new Map(), versions: new Map() };
  for (const [key, value] of values) {
    if (!key.startsWith(prefix)) continue;
    const rest = key.slice(prefix.length);
    const colon = rest.indexOf(':');
    const kind = rest.slice(0, colon);
    const piece = rest.slice(colon + 1);
    if (kind === 'body') {
      if (typeof value === 'string') pieces.bodies.set(piece, value);
      else guards.set(key, value);
    } else if (kind === 'versions') {
      if (Array.isArray(value)) pieces.versions.set(piece, value as ItemVersion[]);
      else guards.set(key, value);
    }
  }
  return pieces;
}

export async function loadOwner(
  kv: KeyValue,
  owner: string | null,
  defaults: Workspace,
  now: number,
  journal: JournalEntry | null,
): Promise<LoadedOwner> {
  const values = await kv.readPrefix(headKey(owner));
  const guards = new Map<string, unknown>();
  const stored = emptyStored(owner);
  const rawHead = values.get(headKey(owner));

  let older: OlderLibrary | undefined;
  let dbWorkspace: Workspace;
  let empty = false;
  if (rawHead !== undefined) {
    const pieces = sortPieces(owner, values, guards);
    stored.bodies = pieces.bodies;
    stored.versions = pieces.versions;
    if (isRecord(rawHead)) {
      stored.stamp = typeof rawHead.stamp === 'number' ? rawHead.stamp : 0;
      const raw = withTexts(rawHead, (book, item) => {
        const piece = pieceId(book, item);
        return { body: pieces.bodies.get(piece), versions: pieces.versions.get(piece) };
      });
      const loaded = normaliseWorkspace(raw, defaults, now);
      dbWorkspace = loaded.workspace;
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
    const raw = withTexts(journal.head as unknown as Record<string, unknown>, (book, item) => {
      const piece = pieceId(book, item);
      return {
        body: journal.bodies[piece] ?? read.get(piece)?.body,
        versions: journal.versions[piece] ?? read.get(piece)?.versions,
      };
    });
    const workspace = normaliseWorkspace(raw, dbWorkspace, now).workspace;
    stored.headStale = true;
    return { workspace, stored, guards, older, journal: journal.stamp, empty: false };
  }
  return { workspace: dbWorkspace, stored, guards, older, empty };
}
