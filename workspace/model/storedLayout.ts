// How one owner's Workspace lies in the key-value database: a head record with
// every item's body taken out and its history cut down to counts, each item's
// body under a key of its own, so a save writes only what changed, and each
// version in a record of its own, read only when the writer looks at the
// history. A piece's key names its book as well as its item, so no book's item
// can reach another's text, whatever ids arrive from elsewhere.
import { storedHistory, versionCount } from './history';
import { without } from './records';
import { bookExcerpt } from './excerpt';
import type { Book, BookItem, ItemHead, ItemVersion, ShelfBook, Workspace } from './types';
import { WORKSPACE_FIELDS } from './types';
import { storedWords, type StoredWords } from './wordCounts';

/** Older layouts and how they are carried over: `storedMigration.ts`. */
export const LAYOUT_PREFIX = 'tomewright:platform:v4:';

// Ids are encoded so that no id, however odd, can name another key's place.
const part = (id: string) => encodeURIComponent(id);

export function ownerName(owner: string | null): string {
  return owner ?? 'guest';
}

export function headKey(owner: string | null): string {
  return LAYOUT_PREFIX + part(ownerName(owner));
}

/** Names one item's text within the owner's library: its book and itself. */
export function pieceId(bookId: string, itemId: string): string {
  return `${part(bookId)}/${part(itemId)}`;
}

export function bodyKey(owner: string | null, piece: string): string {
  return `${headKey(owner)}:body:${piece}`;
}

/** Every body key of the owner starts with this. */
export function bodyPrefix(owner: string | null): string {
  return `${headKey(owner)}:body:`;
}

/** Every body key of one book starts with this. */
export function bookBodyPrefix(owner: string | null, bookId: string): string {
  return `${bodyPrefix(owner)}${part(bookId)}/`;
}

/** Every version record of one item starts with this; the version's own key follows. */
export function versionPrefix(owner: string | null, piece: string): string {
  return `${headKey(owner)}:version:${piece}:`;
}

export function versionKey(owner: string | null, piece: string, key: string): string {
  return versionPrefix(owner, piece) + key;
}

/** The keys of an owner's pieces all start with this; the head key itself does not. */
export function piecePrefix(owner: string | null): string {
  return `${headKey(owner)}:`;
}

export type StoredItem = Omit<BookItem, 'body'>;
export type StoredBook = Omit<Book, 'items'> & { items: StoredItem[] };

/**
 * The head record: the seven Workspace fields, items without their text, the
 * write's stamp, and each item's word count of the text written with it.
 */
export type StoredHead = Omit<Workspace, 'books'> & { books: StoredBook[]; stamp: number; words?: StoredWords; excerpts?: Record<string, string> };

// A book's head form depends only on the book record, so it is built once per record.
const headBooks = new WeakMap<ShelfBook, StoredBook>();

function headItem(item: BookItem | ItemHead): StoredItem {
  const rest = 'body' in item ? without(item, 'body') : item;
  return rest.history?.fresh ? { ...rest, history: storedHistory(rest.history) } : rest;
}

function headBook(book: ShelfBook): StoredBook {
  let stored = headBooks.get(book);
  if (!stored) {
    if (book.cold) {
      // What marks a book as still on disk is the page's own; the head holds the book as any other.
      const { cold: _cold, words: _words, ...rest } = book;
      stored = { ...rest, items: book.items.map(headItem) };
    } else {
      stored = { ...book, items: book.items.map(headItem) };
    }
    headBooks.set(book, stored);
  }
  return stored;
}

export function headOf(ws: Workspace, stamp: number): StoredHead {
  return { ...ws, books: ws.books.map(headBook), stamp, words: storedWords(ws.books), excerpts: storedExcerpts(ws.books) };
}

/** The line each book's card quotes, so a start shows it without the book's texts. */
function storedExcerpts(books: readonly ShelfBook[]): Record<string, string> {
  const out: Record<string, string> = {};
  for (const book of books) {
    const line = bookExcerpt(book);
    if (line !== '') out[book.id] = line;
  }
  return out;
}

/** What the database holds for one owner, as far as this page knows. */
export interface StoredState {
  owner: string | null;
  /** The Workspace whose head was last committed; null when no head is stored. */
  head: Workspace | null;
  /** The stored head differs from `head` (damaged, or a journal was laid over it) and must be written. */
  headStale: boolean;
  /** Book records whose every piece is committed exactly as they hold them. */
  books: ReadonlySet<ShelfBook>;
  /** By `pieceId`. */
  bodies: Map<string, string>;
  /** Keys of the versions this page has committed, by `pieceId`. */
  versions: Map<string, ReadonlySet<string>>;
  stamp: number;
}

export function emptyStored(owner: string | null): StoredState {
  return { owner, head: null, headStale: false, books: new Set(), bodies: new Map(), versions: new Map(), stamp: 0 };
}

/** The pieces one write must put and delete to make the database hold `ws`, by `pieceId`. */
export interface PieceChange {
  head: boolean;
  bodies: Map<string, string>;
  /** Versions taken since the last write, by `pieceId`. */
  versions: Map<string, ItemVersion[]>;
  /** Of those pieces, the ones with other versions already stored. */
  older: Set<string>;
  /** Items that no longer exist in their book: their body and every version go. */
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
  const change: PieceChange = { head: false, bodies: new Map(), versions: new Map(), older: new Set(), gone: [] };
  const before = stored.head;
  change.head = before === null || stored.headStale || WORKSPACE_FIELDS.some((field) => before[field] !== ws[field]);
  if (before !== null && before.books === ws.books) return change;

  for (const book of ws.books) {
    // A book whose texts are still on disk has no text to write and no version taken.
    if (stored.books.has(book) || book.cold) continue;
    for (const item of book.items) {
      const piece = pieceId(book.id, item.id);
      if (stored.bodies.get(piece) !== item.body) change.bodies.set(piece, item.body);
      const fresh = item.history?.fresh;
      if (fresh) {
        const written = stored.versions.get(piece);
        const unwritten = written ? fresh.filter((v) => !written.has(v.key!)) : fresh;
        if (unwritten.length > 0) change.versions.set(piece, unwritten);
        if (unwritten.length > 0 && versionCount(item) > unwritten.length) change.older.add(piece);
      }
    }
  }
  // Only books that are not committed as they stand can have lost items.
  const kept = new Set(ws.books);
  const candidates: string[] = [];
  for (const book of before?.books ?? []) {
    if (kept.has(book)) continue;
    // A book never read holds stored pieces that this page has not seen.
    for (const item of book.items) candidates.push(pieceId(book.id, item.id));
  }
  if (candidates.length === 0) return change;
  // What is gone is judged against every book, so that a book held twice keeps its text.
  const present = new Set<string>();
  for (const book of ws.books) for (const item of book.items) present.add(pieceId(book.id, item.id));
  change.gone = [...new Set(candidates.filter((piece) => !present.has(piece)))];
  return change;
}

/** A version as its record holds it. */
export function versionRecord(version: ItemVersion): ItemVersion {
  const { key: _key, ...record } = version;
  return record;
}

/**
 * The key-value puts and deletes of a change. `beyond` names version keys that
 * fall outside their item's bounds: stored ones are deleted, new ones not written.
 */
export function changeOperations(owner: string | null, ws: Workspace, change: PieceChange, stamp: number, beyond: ReadonlySet<string> = new Set()) {
  const puts: [string, unknown][] = [];
  const dels: string[] = [];
  const delPrefixes: string[] = [];
  for (const piece of change.gone) {
    dels.push(bodyKey(owner, piece));
    delPrefixes.push(versionPrefix(owner, piece));
  }
  for (const [piece, body] of change.bodies) puts.push([bodyKey(owner, piece), body]);
  for (const [piece, versions] of change.versions) {
    for (const version of versions) {
      const key = versionKey(owner, piece, version.key!);
      if (!beyond.has(key)) puts.push([key, versionRecord(version)]);
    }
  }
  dels.push(...beyond);
  if (change.head) puts.push([headKey(owner), headOf(ws, stamp)]);
  return { puts, dels, delPrefixes };
}

/** Brings the page's picture of the database up to a write of `ws` that has committed. */
export function commitChange(stored: StoredState, ws: Workspace, change: PieceChange, stamp: number): void {
  for (const id of change.gone) {
    stored.bodies.delete(id);
    stored.versions.delete(id);
  }
  for (const [id, body] of change.bodies) stored.bodies.set(id, body);
  for (const [id, list] of change.versions) stored.versions.set(id, new Set([...(stored.versions.get(id) ?? []), ...list.map((v) => v.key!)]));
  if (stored.head?.books !== ws.books) stored.books = new Set(ws.books);
  stored.head = ws;
  if (change.head) {
    stored.stamp = stamp;
    stored.headStale = false;
  }
}
