// Pure helpers over the book model that every part of the workspace uses.
import { readerWords } from './readerWords';
import type { Book, BookItem, ItemHead, ShelfBook, Workspace } from './types';

export function uuid(): string {
  return crypto.randomUUID();
}

export function todayStamp(now: number = Date.now()): string {
  return new Date(now).toISOString().slice(0, 10);
}

export function newItem(kind: 'part' | 'chapter', title = '', body = '', now: number = Date.now()): BookItem {
  return { id: uuid(), kind, title, body, updated: now, dirty: true };
}

/** Removes guide comments with the line breaks right after them. */
export function stripGuides(text: string): string {
  return text.replace(/<!--[\s\S]*?-->(?:\r?\n)*/g, '');
}

/** Words as a reader sees them, guide comments left out (see readerWords). */
export function wordCount(body: string): number {
  return readerWords(stripGuides(body));
}

const LEADING_MARKS = /^[\s/\\|>*_~`#-]+/u;
const TRAILING_MARKS = /[\s#*_~`]+$/u;

/** Walks the lines without splitting the whole body: outlines redraw on every keystroke. */
function firstFilledLine(body: string): string | undefined {
  let start = 0;
  while (start <= body.length) {
    let end = body.indexOf('\n', start);
    if (end < 0) end = body.length;
    const line = body.slice(start, end);
    if (/\S/u.test(line)) return line;
    start = end + 1;
  }
  return undefined;
}

export function displayTitle(item: BookItem, fallback: string): string {
  if (item.kind === 'part') return item.title || fallback;
  const line = firstFilledLine(item.body);
  if (line === undefined) return fallback;
  const name = line.replace(LEADING_MARKS, '').replace(TRAILING_MARKS, '').trim();
  return name || fallback;
}

export function guideHeading(title: string, guide?: string): string {
  const head = `# ${title}\n\n`;
  return guide === undefined ? head : `${head}<!-- ${guide} -->\n\n`;
}

export function isChapterKind(item: ItemHead): boolean {
  return item.kind === 'chapter';
}

export function isNoteOrPlan(item: ItemHead): boolean {
  return item.kind === 'chapter' && (item.title === '__note__' || item.title === '__plan__');
}

export function isPlan(item: ItemHead): boolean {
  return item.kind === 'chapter' && item.title === '__plan__';
}

export function liveItems<I extends ItemHead>(book: { items: I[] }): I[] {
  return book.items.filter((i) => i.trashed === undefined);
}

export function manuscriptItems<I extends ItemHead>(book: { items: I[] }): I[] {
  return liveItems(book).filter((i) => !isNoteOrPlan(i));
}

export function hasLevels(book: Pick<Book, 'genre'>): boolean {
  return (book.genre ?? 'roman') !== 'diger';
}

export function needsUpload(item: ItemHead): boolean {
  return item.dirty !== undefined ? item.dirty : item.seq === undefined;
}

/** The book when its texts are read; a book still on disk is none of what needs them. */
export function loadedOnly(book: ShelfBook | undefined): Book | undefined {
  return book && !book.cold ? book : undefined;
}

/** A book that must hold its texts here: the caller read them (`loadBook`) before. */
export function mustBeLoaded(book: ShelfBook): Book {
  if (book.cold) throw new Error(`the texts of book ${book.id} were not read`);
  return book;
}

/** The open book. A book opens only once its texts are read, so one still on disk is not open yet. */
export function activeBook(ws: Pick<Workspace, 'books' | 'activeBookId'>): Book | undefined {
  const book = ws.activeBookId === null ? undefined : ws.books.find((b) => b.id === ws.activeBookId);
  return book && !book.cold ? book : undefined;
}

export function pickActive(items: ItemHead[], id: string): string {
  const live = (i: ItemHead) => i.kind === 'chapter' && i.trashed === undefined;
  if (items.some((i) => i.id === id && live(i))) return id;
  return items.find(live)?.id ?? '';
}

export function bookWords(book: Book): number {
  return manuscriptItems(book).reduce((sum, item) => sum + wordCount(item.body), 0);
}

/**
 * Ids of the items of every book but `bookId`. Item ids are unique across the
 * library: an item arriving from elsewhere with one of these ids belongs to
 * another book and is refused.
 */
export function itemIdsOutside(books: readonly ShelfBook[], bookId: string): Set<string> {
  const out = new Set<string>();
  for (const book of books) if (book.id !== bookId) for (const item of book.items) out.add(item.id);
  return out;
}
