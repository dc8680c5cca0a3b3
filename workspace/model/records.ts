// Small value-record tools: rebuild one record and the lists that hold it,
// share everything else.
import type { Book, BookItem, ItemVersion, Workspace } from './types';

export const MAX_VERSIONS = 40;

export function replaceBook(books: Book[], id: string, change: (book: Book) => Book): Book[] {
  const index = books.findIndex((b) => b.id === id);
  if (index < 0) return books;
  const next = change(books[index]);
  if (next === books[index]) return books;
  const copy = books.slice();
  copy[index] = next;
  return copy;
}

export function replaceItem(book: Book, id: string, change: (item: BookItem) => BookItem): Book {
  const index = book.items.findIndex((i) => i.id === id);
  if (index < 0) return book;
  const next = change(book.items[index]);
  if (next === book.items[index]) return book;
  const items = book.items.slice();
  items[index] = next;
  return { ...book, items };
}

/** Changes the open book only; nothing happens when no book is open. */
export function onActiveBook(ws: Workspace, change: (book: Book) => Book): Partial<Workspace> {
  if (ws.activeBookId === null) return {};
  const books = replaceBook(ws.books, ws.activeBookId, change);
  return books === ws.books ? {} : { books };
}

export function without<T extends object, K extends keyof T>(record: T, key: K): T {
  if (!(key in record)) return record;
  const copy = { ...record };
  delete copy[key];
  return copy;
}

/** Texts that arrived from elsewhere: another device's or Drive's replaced the one kept here. */
const INCOMING = new Set(['sync', 'drive']);
/** A text that lost a clash: kept whatever comes after it. */
export const PINNED_LABEL = 'conflict';
/** Incoming texts of one item are kept at most once per hour, so a busy other device cannot flood the history. */
export const INCOMING_GAP = 3_600_000;

const isIncoming = (v: ItemVersion) => v.label !== undefined && INCOMING.has(v.label);

/**
 * A new version in front. The writer's own versions (typed here, milestones,
 * restores) and incoming ones each keep their own MAX_VERSIONS, so no run of
 * incoming changes pushes out what was written here; an incoming version within
 * an hour of the previous incoming one is left out (the older one holds the
 * text as it stood before the run). A full own history gives up its oldest
 * automatic version first, keeping milestones. Pinned versions are never cut.
 */
export function pushVersion<T extends { versions: BookItem['versions'] }>(item: T, version: ItemVersion): BookItem['versions'] {
  const incoming = isIncoming(version);
  if (incoming) {
    const last = item.versions.find(isIncoming);
    if (last && Math.abs(version.t - last.t) < INCOMING_GAP) return item.versions;
  }
  const versions = [version, ...item.versions];
  if (version.label === PINNED_LABEL) return versions;
  const pool = versions.filter((v) => v.label !== PINNED_LABEL && isIncoming(v) === incoming);
  if (pool.length <= MAX_VERSIONS) return versions;
  const autos = pool.filter((v) => v.label === undefined);
  const dropped = incoming || autos.length === 0 ? pool[pool.length - 1] : autos[autos.length - 1];
  return versions.filter((v) => v !== dropped);
}
