// Reading one owner's Workspace: the head and its pieces in one transaction, an
// older single-record library carried over, a newer journal laid on top, and
// anything damaged kept aside before it is ever written over.
import type { JournalEntry } from './journal';
import type { KeyValue } from './kv';
import { normaliseWorkspace } from './normalise';
import { emptyStored, headKey, piecePrefix, type StoredState } from './storedLayout';
import type { ItemVersion, Workspace } from './types';

const LEGACY_PREFIX = 'tomewright:platform:v1:';

/** The single record an older version of the program kept the whole Workspace in. */
export function legacyKey(owner: string | null): string {
  return LEGACY_PREFIX + (owner ?? 'guest');
}

/** Where a value that could not be taken as it was is kept before its key is written over. */
export function backupKey(key: string, now: number): string {
  return `tomewright:backup:${key.replace(/^tomewright:platform:(v1:)?/, '')}:${now}`;
}

export interface LoadedOwner {
  workspace: Workspace;
  stored: StoredState;
  /** Raw values to copy to a backup key in the same write that first puts over their key. */
  guards: Map<string, unknown>;
  /** An older single record, moved to a backup key by the first write. */
  legacy?: { key: string; raw: unknown };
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
    const id = rest.slice(colon + 1);
    if (kind === 'body') {
      if (typeof value === 'string') pieces.bodies.set(id, value);
      else guards.set(key, value);
    } else if (kind === 'versions') {
      if (Array.isArray(value)) pieces.versions.set(id, value as ItemVersion[]);
      else guards.set(key, value);
    }
  }
  return pieces;
}

/** A head record with each item's text put back; items whose pieces are missing come back empty. */
function assemble(head: Record<string, unknown>, text: (id: string) => { body?: string; versions?: ItemVersion[] }): unknown {
  if (!Array.isArray(head.books)) return head;
  const books = head.books.map((book: unknown) => {
    if (!isRecord(book) || !Array.isArray(book.items)) return book;
    const items = book.items.map((item: unknown) => {
      if (!isRecord(item) || typeof item.id !== 'string') return item;
      const found = text(item.id);
      return { ...item, body: found.body ?? '', versions: found.versions ?? [] };
    });
    return { ...book, items };
  });
  const { stamp: _stamp, ...fields } = head;
  return { ...fields, books };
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

  let legacy: LoadedOwner['legacy'];
  let dbWorkspace: Workspace;
  let empty = false;
  if (rawHead !== undefined) {
    const pieces = sortPieces(owner, values, guards);
    stored.bodies = pieces.bodies;
    stored.versions = pieces.versions;
    if (isRecord(rawHead)) {
      stored.stamp = typeof rawHead.stamp === 'number' ? rawHead.stamp : 0;
      const raw = assemble(rawHead, (id) => ({ body: pieces.bodies.get(id), versions: pieces.versions.get(id) }));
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
    const key = legacyKey(owner);
    const raw = await kv.get(key);
    empty = raw === undefined;
    if (!empty) legacy = { key, raw };
    dbWorkspace = normaliseWorkspace(raw, defaults, now).workspace;
  }

  if (journal && journal.stamp > stored.stamp) {
    const raw = assemble(journal.head as unknown as Record<string, unknown>, (id) => ({
      body: journal.bodies[id] ?? stored.bodies.get(id),
      versions: journal.versions[id] ?? (stored.versions.get(id) as ItemVersion[] | undefined),
    }));
    const workspace = normaliseWorkspace(raw, dbWorkspace, now).workspace;
    stored.headStale = true;
    return { workspace, stored, guards, legacy, journal: journal.stamp, empty: false };
  }
  return { workspace: dbWorkspace, stored, guards, legacy, empty };
}
