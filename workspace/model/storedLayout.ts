// How one owner's Workspace lies in the key-value database: a head record with
// every item's body and versions taken out, and each item's body and versions
// under keys of their own, so a save writes only what changed.
import type { Book, BookItem, ItemVersion, Workspace } from './types';
import { WORKSPACE_FIELDS } from './types';

const PREFIX = 'tomewright:platform:v2:';

function ownerName(owner: string | null): string {
  return owner ?? 'guest';
}

export function headKey(owner: string | null): string {
  return PREFIX + ownerName(owner);
}

export function bodyKey(owner: string | null, itemId: string): string {
  return `${headKey(owner)}:body:${itemId}`;
}

export function versionsKey(owner: string | null, itemId: string): string {
  return `${headKey(owner)}:versions:${itemId}`;
}

/** The keys of an owner's pieces all start with this; the head key itself does not. */
export function piecePrefix(owner: string | null): string {
  return `${headKey(owner)}:`;
}

export type StoredItem = Omit<BookItem, 'body' | 'versions'>;
export type StoredBook = Omit<Book, 'items'> & { items: StoredItem[] };

/** The head record: the seven Workspace fields, items without their text, and the write's stamp. */
export type StoredHead = Omit<Workspace, 'books'> & { books: StoredBook[]; stamp: number };

// A book's head form depends only on the book record, so it is built once per record.
const headBooks = new WeakMap<Book, StoredBook>();

function headItem(item: BookItem): StoredItem {
  const { body: _body, versions: _versions, ...rest } = item;
  return rest;
}

function headBook(book: Book): StoredBook {
  let stored = headBooks.get(book);
  if (!stored) {
    stored = { ...book, items: book.items.map(headItem) };
    headBooks.set(book, stored);
  }
  return stored;
}

export function headOf(ws: Workspace, stamp: number): StoredHead {
  return { ...ws, books: ws.books.map(headBook), stamp };
}

/** What the database holds for one owner, as far as this page knows. */
export interface StoredState {
  owner: string | null;
  /** The Workspace whose head was last committed; null when no head is stored. */
  head: Workspace | null;
  /** The stored head differs from `head` (damaged, or a journal was laid over it) and must be written. */
  headStale: boolean;
  /** Book records whose every piece is committed exactly as they hold them. */
  books: ReadonlySet<Book>;
  bodies: Map<string, string>;
  versions: Map<string, readonly ItemVersion[]>;
  stamp: number;
}

export function emptyStored(owner: string | null): StoredState {
  return { owner, head: null, headStale: false, books: new Set(), bodies: new Map(), versions: new Map(), stamp: 0 };
}

/** The pieces one write must put and delete to make the database hold `ws`. */
export interface PieceChange {
  head: boolean;
  bodies: Map<string, string>;
  versions: Map<string, ItemVersion[]>;
  /** Items that no longer exist: both their keys go. */
  gone: string[];
}

export function isEmptyChange(change: PieceChange): boolean {
  return !change.head && change.bodies.size === 0 && change.versions.size === 0 && change.gone.length === 0;
}

/**
 * Finds what changed by identity alone: an unchanged book record is skipped whole,
 * so the cost follows what the writer touched, not the size of the library.
 */
export function diffPieces(stored: StoredState, ws: Workspace): PieceChange {
  const change: PieceChange = { head: false, bodies: new Map(), versions: new Map(), gone: [] };
  const before = stored.head;
  change.head = before === null || stored.headStale || WORKSPACE_FIELDS.some((field) => before[field] !== ws[field]);
  if (before !== null && before.books === ws.books) return change;

  const present = new Set<string>();
  for (const book of ws.books) {
    if (stored.books.has(book)) continue;
    for (const item of book.items) {
      present.add(item.id);
      if (stored.bodies.get(item.id) !== item.body) change.bodies.set(item.id, item.body);
      if (stored.versions.get(item.id) !== item.versions) change.versions.set(item.id, item.versions);
    }
  }
  // Only books that are not committed as they stand can have lost items.
  const kept = new Set(ws.books);
  for (const book of before?.books ?? []) {
    if (kept.has(book)) continue;
    for (const item of book.items) {
      if (!present.has(item.id) && (stored.bodies.has(item.id) || stored.versions.has(item.id))) change.gone.push(item.id);
    }
  }
  return change;
}

/** The key-value puts and deletes of a change. */
export function changeOperations(owner: string | null, ws: Workspace, change: PieceChange, stamp: number) {
  const puts: [string, unknown][] = [];
  const dels: string[] = [];
  for (const id of change.gone) dels.push(bodyKey(owner, id), versionsKey(owner, id));
  for (const [id, body] of change.bodies) puts.push([bodyKey(owner, id), body]);
  for (const [id, versions] of change.versions) puts.push([versionsKey(owner, id), versions]);
  if (change.head) puts.push([headKey(owner), headOf(ws, stamp)]);
  return { puts, dels };
}

/** Brings the page's picture of the database up to a write of `ws` that has committed. */
export function commitChange(stored: StoredState, ws: Workspace, change: PieceChange, stamp: number): void {
  for (const id of change.gone) {
    stored.bodies.delete(id);
    stored.versions.delete(id);
  }
  for (const [id, body] of change.bodies) stored.bodies.set(id, body);
  for (const [id, list] of change.versions) stored.versions.set(id, list);
  if (stored.head?.books !== ws.books) stored.books = new Set(ws.books);
  stored.head = ws;
  if (change.head) {
    stored.stamp = stamp;
    stored.headStale = false;
  }
}
