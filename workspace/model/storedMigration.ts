// Libraries stored by earlier builds, carried over to today's layout. Each
// older layout is one reader below, newest first; the first that finds a
// library gives it whole, and the first write puts it in today's layout and
// retires the old keys in the same transaction, so no word is ever in neither.
// A later layout adds its predecessor's reader at the head of the list.
import type { KeyValue } from './kv';
import { ownerName, pieceId } from './storedLayout';
import type { ItemVersion } from './types';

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

const ITEM_KEYED_PREFIX = 'tomewright:platform:v2:';
const SINGLE_RECORD_PREFIX = 'tomewright:platform:v1:';

/** The single record an early build kept the whole Workspace in. */
export function legacyKey(owner: string | null): string {
  return SINGLE_RECORD_PREFIX + ownerName(owner);
}

/**
 * A head with each item's body and versions under keys named by the item
 * alone. Every book that names an item gets that item's text.
 */
const itemKeyed: OlderLayout = async (kv, owner) => {
  const head = ITEM_KEYED_PREFIX + ownerName(owner);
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
  const raw = withTexts(rawHead, (_book, item) => ({ body: bodies.get(item), versions: versions.get(item) }));
  const stamp = typeof rawHead.stamp === 'number' ? rawHead.stamp : 0;
  return { raw, rawKey: head, stamp, retire: mine, keep };
};

/** One record holding everything; kept under a backup key once carried over. */
const singleRecord: OlderLayout = async (kv, owner) => {
  const key = legacyKey(owner);
  const raw = await kv.get(key);
  if (raw === undefined) return null;
  return { raw, rawKey: key, stamp: 0, retire: [key], keep: [[key, raw]] };
};

const OLDER_LAYOUTS: readonly OlderLayout[] = [itemKeyed, singleRecord];

/** The owner's library in the newest older layout that holds one, or null. */
export async function readOlderLibrary(kv: KeyValue, owner: string | null): Promise<OlderLibrary | null> {
  for (const read of OLDER_LAYOUTS) {
    const found = await read(kv, owner);
    if (found) return found;
  }
  return null;
}

/** A head record with each item's text put back; items whose pieces are missing come back empty. */
export function withTexts(
  head: Record<string, unknown>,
  text: (bookId: string, itemId: string) => { body?: string; versions?: ItemVersion[] },
): unknown {
  if (!Array.isArray(head.books)) return head;
  const books = head.books.map((book: unknown) => {
    if (!isRecord(book) || !Array.isArray(book.items)) return book;
    const bookId = typeof book.id === 'string' ? book.id : '';
    const items = book.items.map((item: unknown) => {
      if (!isRecord(item) || typeof item.id !== 'string') return item;
      const found = text(bookId, item.id);
      return { ...item, body: found.body ?? '', versions: found.versions ?? [] };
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
