// The book document ("kitap.json"): what the Markdown files cannot carry — the
// book's details, its parts, the outline order, scene levels and trash state.
// Its compact form is also what the book's meta hash covers.
import { MAX_CONTACT, type BookItem, type ItemHead, type ShelfBook } from '../../model/types';
import { chapterTarget } from '../../model/chapterTargets';
import { contentHash } from './contentHash';
import { isRecord, text, wholeNumber } from './driveGuards';

export const DOCUMENT_FORMAT = 'tomewright-book';

export interface DocumentEntry {
  id: string;
  kind: 'part' | 'chapter';
  level?: number;
  /** A part's name; on a chapter-kind item only the note or plan marker (an older document has none). */
  title?: string;
  trashed?: number;
  /** A chapter's word target. */
  target?: number;
}

/** The marker titles a chapter-kind entry may carry: a note's or the plan's role. */
const ROLE_MARKERS = new Set(['__note__', '__plan__']);

export interface BookDocument {
  format: typeof DOCUMENT_FORMAT;
  v: 1;
  id: string;
  title: string;
  /** Always written; a document read from Drive may lack it, and then the local author stays. */
  author?: string;
  /** The file always says it, empty when the book has none; an older document lacks it, and then the local lines stay. */
  contact?: string;
  genre?: string;
  lang?: string;
  trashed?: number;
  /**
   * The file says so: its entries name every chapter target, and an entry
   * without one means none. A document from a device older than targets lacks
   * it, and then the targets held here stay.
   */
  chapterTargets?: true;
  items: DocumentEntry[];
}

function entryOf(item: ItemHead): DocumentEntry {
  const entry: DocumentEntry = { id: item.id, kind: item.kind };
  if (item.level) entry.level = item.level;
  if (item.kind === 'part' || ROLE_MARKERS.has(item.title)) entry.title = item.title;
  if (item.trashed) entry.trashed = item.trashed;
  if (item.target) entry.target = item.target;
  return entry;
}

/**
 * Members in a fixed order; optional ones only when the book's field is set,
 * non-empty and non-zero. `forFile` writes the contact lines even when empty,
 * so that clearing them clears them elsewhere; the meta hash leaves them out
 * while the book has none, and so stayed the same for every book when they came.
 */
export function bookDocument(book: ShelfBook, forFile = false): BookDocument {
  const head: Omit<BookDocument, 'items'> = { format: DOCUMENT_FORMAT, v: 1, id: book.id, title: book.title, author: book.author };
  if (book.contact || forFile) head.contact = book.contact ?? '';
  if (book.genre) head.genre = book.genre;
  if (book.lang) head.lang = book.lang;
  if (book.trashed) head.trashed = book.trashed;
  if (forFile) head.chapterTargets = true;
  return { ...head, items: book.items.map(entryOf) };
}

/** Compact for the meta hash, indented by two spaces for the file. */
export function writeDocument(doc: BookDocument, form: 'compact' | 'file'): string {
  return form === 'compact' ? JSON.stringify(doc) : JSON.stringify(doc, null, 2);
}

// Records are values, so a record's hash never changes: each is computed once,
// and a keystroke rehashes only the item and book it rebuilt.
const metaHashes = new WeakMap<ShelfBook, string>();
const bodyHashes = new WeakMap<Pick<BookItem, 'body'>, string>();

export function metaHash(book: ShelfBook): string {
  let hash = metaHashes.get(book);
  if (hash === undefined) metaHashes.set(book, (hash = contentHash(writeDocument(bookDocument(book), 'compact'))));
  return hash;
}

export function bodyHash(item: Pick<BookItem, 'body'>): string {
  let hash = bodyHashes.get(item);
  if (hash === undefined) bodyHashes.set(item, (hash = contentHash(item.body)));
  return hash;
}

/** A copy of an item with the same text keeps the text's hash, so a pass that only links items does not make the next one hash the library again. */
export function keepBodyHash(from: Pick<BookItem, 'body'>, to: Pick<BookItem, 'body'>): void {
  const hash = bodyHashes.get(from);
  if (hash !== undefined && from.body === to.body) bodyHashes.set(to, hash);
}

function readEntry(value: unknown): DocumentEntry | null {
  if (!isRecord(value)) return null;
  const id = text(value.id);
  if (!id || (value.kind !== 'part' && value.kind !== 'chapter')) return null;
  const entry: DocumentEntry = { id, kind: value.kind };
  // Outline levels run from 1 to 3; any other is no level at all.
  const level = wholeNumber(value.level);
  if (level && level >= 1 && level <= 3) entry.level = level;
  const title = text(value.title);
  if (title !== undefined) entry.title = title;
  const trashed = wholeNumber(value.trashed);
  if (trashed && trashed > 0) entry.trashed = trashed;
  const target = chapterTarget(value.target);
  if (target !== undefined && entry.kind === 'chapter') entry.target = target;
  return entry;
}

/**
 * The document a text holds, or null: a damaged or foreign document is no
 * document. Members of the wrong type read as absent; malformed entries are skipped.
 */
export function readDocument(source: string): BookDocument | null {
  let value: unknown;
  try {
    value = JSON.parse(source);
  } catch {
    return null;
  }
  if (!isRecord(value) || value.format !== DOCUMENT_FORMAT || !Array.isArray(value.items)) return null;
  const doc: BookDocument = {
    format: DOCUMENT_FORMAT,
    v: 1,
    id: text(value.id) ?? '',
    title: text(value.title) ?? '',
    items: value.items.map(readEntry).filter((e): e is DocumentEntry => e !== null),
  };
  const author = text(value.author);
  if (author !== undefined) doc.author = author;
  const contact = text(value.contact);
  if (contact !== undefined) doc.contact = contact.slice(0, MAX_CONTACT);
  const genre = text(value.genre);
  if (genre) doc.genre = genre;
  const lang = text(value.lang);
  if (lang) doc.lang = lang;
  const trashed = wholeNumber(value.trashed);
  if (trashed) doc.trashed = trashed;
  if (value.chapterTargets === true) doc.chapterTargets = true;
  return doc;
}
