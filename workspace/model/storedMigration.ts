// Libraries stored by earlier builds, carried over to today's layout. Each
// older layout is one reader below, newest first; the first that finds a
// library gives it whole, and the first write puts it in today's layout and
// retires the old keys in the same transaction, so no word is ever in neither.
// A later layout adds its predecessor's reader at the head of the list.
import type { KeyValue } from './kv';
import { ownerName, pieceId } from './storedLayout';
import type { ItemHistory, ItemVersion } from './types';

/** A library found in an older layout. */
export interface OlderLibrary {
  /** The whole Workspace record, every item's body and versions in place. */
  raw: unknown;
  /** Where `raw` came from, kept under a backup key when it cannot be taken as it is. */
  rawKey: string;
  /** When that layout was last written: a journal no newer than this is already in it. */
  stamp: number;
  /** Keys the carrying-over write deletes. */
  retire: string[];
  /** Values the carrying-over write keeps under backup keys, by their old key. */
  keep: [string, unknown][];
}

type OlderLayout = (kv: KeyValue, owner: string | null) => Promise<OlderLibrary | null>;

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

const HEAD_AND_PIECES_PREFIX = 'tomewright:platform:v3:';
const ITEM_KEYED_PREFIX = 'tomewright:platform:v2:';
const SINGLE_RECORD_PREFIX = 'tomewright:platform:v1:';

/** The single record an early build kept the whole Workspace in. */
export function legacyKey(owner: string | null): string {
  return SINGLE_RECORD_PREFIX + ownerName(owner);
}

/**
 * A head with each item's body and whole version list under keys of its own.
 * `owner` is the owner's part of the key as the layout encoded it; `piece`
 * names an item's text by its book and its id.
 */
function headWithPieces(prefix: string, owner: string, piece: (bookId: string, itemId: string) => string): OlderLayout {
  return async (kv) => {
    const head = prefix + owner;
    const values = await kv.readPrefix(head);
    const rawHead = values.get(head);
    if (rawHead === undefined) return null;
    const mine = [...values.keys()].filter((key) => key === head || key.startsWith(`${head}:`));
    const keep: [string, unknown][] = [];
    const bodies = new Map<string, string>();
    const versions = new Map<string, ItemVersion[]>();
    for (const key of mine) {
      if (key === head) continue;
      const rest = key.slice(head.length + 1);
      const colon = rest.indexOf(':');
      const kind = rest.slice(0, colon);
      const id = rest.slice(colon + 1);
      const value = values.get(key);
      if (kind === 'body' && typeof value === 'string') bodies.set(id, value);
      else if (kind === 'versions' && Array.isArray(value)) versions.set(id, value as ItemVersion[]);
      else keep.push([key, value]);
    }
    if (!isRecord(rawHead)) return { raw: rawHead, rawKey: head, stamp: 0, retire: mine, keep: [...keep, [head, rawHead]] };
    const raw = withTexts(rawHead, (book, item) => ({ body: bodies.get(piece(book, item)), versions: versions.get(piece(book, item)) ?? [] }));
    const stamp = typeof rawHead.stamp === 'number' ? rawHead.stamp : 0;
    return { raw, rawKey: head, stamp, retire: mine, keep };
  };
}

/** Texts keyed by book and item, every version of an item in one record. */
const headAndPieces: OlderLayout = (kv, owner) =>
  headWithPieces(HEAD_AND_PIECES_PREFIX, encodeURIComponent(ownerName(owner)), pieceId)(kv, owner);

/** Texts keyed by the item alone: every book that names an item gets that item's text. */
const itemKeyed: OlderLayout = (kv, owner) => headWithPieces(ITEM_KEYED_PREFIX, ownerName(owner), (_book, item) => item)(kv, owner);

/** One record holding everything; kept under a backup key once carried over. */
const singleRecord: OlderLayout = async (kv, owner) => {
  const key = legacyKey(owner);
  const raw = await kv.get(key);
  if (raw === undefined) return null;
  return { raw, rawKey: key, stamp: 0, retire: [key], keep: [[key, raw]] };
};

const OLDER_LAYOUTS: readonly OlderLayout[] = [headAndPieces, itemKeyed, singleRecord];

/** The owner's library in the newest older layout that holds one, or null. */
export async function readOlderLibrary(kv: KeyValue, owner: string | null): Promise<OlderLibrary | null> {
  for (const read of OLDER_LAYOUTS) {
    const found = await read(kv, owner);
    if (found) return found;
  }
  return null;
}

/**
 * A head record with each item's text put back; items whose body is missing come
 * back empty. Older layouts give each item its whole version list (`versions`,
 * turned into a history when the record is read); today's give a `history` when
 * it differs from the head's.
 */
export function withTexts(
  head: Record<string, unknown>,
  text: (bookId: string, itemId: string, history: unknown) => { body?: string; versions?: ItemVersion[]; history?: ItemHistory },
): unknown {
  if (!Array.isArray(head.books)) return head;
  const books = head.books.map((book: unknown) => {
    if (!isRecord(book) || !Array.isArray(book.items)) return book;
    const bookId = typeof book.id === 'string' ? book.id : '';
    const items = book.items.map((item: unknown) => {
      if (!isRecord(item) || typeof item.id !== 'string') return item;
      const found = text(bookId, item.id, item.history);
      const out: Record<string, unknown> = { ...item, body: found.body ?? '' };
      if (found.versions) out.versions = found.versions;
      if (found.history) out.history = found.history;
      return out;
    });
    return { ...book, items };
  });
  const { stamp: _stamp, ...fields } = head;
  return { ...fields, books };
}

/** Journal texts keyed by item alone, as earlier builds wrote them, keyed by book and item. */
export function pieceKeyedTexts<T>(head: Record<string, unknown>, byItem: Record<string, T>): Record<string, T> {
  const out: Record<string, T> = {};
  const books = Array.isArray(head.books) ? head.books : [];
  for (const book of books) {
    if (!isRecord(book) || typeof book.id !== 'string' || !Array.isArray(book.items)) continue;
    for (const item of book.items) {
      if (!isRecord(item) || typeof item.id !== 'string' || !Object.hasOwn(byItem, item.id)) continue;
      out[pieceId(book.id, item.id)] = byItem[item.id];
    }
  }
  return out;
}
