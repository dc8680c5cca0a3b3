// What one book's step learnt from Drive, and how it lands in the book as it
// stands when the step ends. Every change is made only when the item it was
// decided on is unchanged, so typing during a pass is never overwritten.
import { newItem, pickActive } from '../../model/helpers';
import { pushVersion } from '../../model/history';
import { without } from '../../model/records';
import type { Book, BookItem, MediaRef } from '../../model/types';
import { bodyHash, keepBodyHash, metaHash, type BookDocument, type DocumentEntry } from './bookDocument';
import type { ItemLink } from './chapterRows';
import { isBookLanguage } from '../../i18n/languages';
import { hasText, removeRemotely } from '../remoteRemovals';

export interface QueuedText {
  text: string;
  /** The body hash the decision was made on; a different hash now means the user typed meanwhile. */
  expected: string;
  link: ItemLink;
  copy?: BookItem;
}

export interface BookResult {
  folderId: string;
  /** The book's link named this folder when the step began. */
  linked: boolean;
  links: Map<string, ItemLink>;
  queued: Map<string, QueuedText>;
  newItems: BookItem[];
  /** Items whose file was deleted on Drive, with the body hash they had. */
  removals: Map<string, string>;
  /** The document file, when it was read (its content null when it was not an accepted document). */
  document?: { fileId: string; version: string; content: BookDocument | null };
}

export function emptyResult(folderId: string, linked: boolean): BookResult {
  return { folderId, linked, links: new Map(), queued: new Map(), newItems: [], removals: new Map() };
}

export function hasFindings(r: BookResult): boolean {
  return !r.linked || r.links.size > 0 || r.queued.size > 0 || r.newItems.length > 0 || r.removals.size > 0 || r.document !== undefined;
}

const isBlank = (text: string) => text.trim() === '';
const unlinked = (ref: MediaRef | undefined) => (ref?.drive ? without(ref, 'drive') : ref);

function takeText(item: BookItem, queued: QueuedText, now: number): BookItem {
  const history = isBlank(item.body) ? item.history : pushVersion(item, { t: now, body: item.body, label: 'drive' });
  return { ...item, body: queued.text, updated: now, dirty: true, history, drive: queued.link };
}

/**
 * A plain chapter that the document marks as a note or the plan takes that
 * role (it came from its file as a chapter). A document without the marker
 * changes no role, as documents written before the marker never did.
 */
function withRole(item: BookItem, entry: DocumentEntry): BookItem {
  if (item.kind !== 'chapter' || item.title !== '' || (entry.title !== '__note__' && entry.title !== '__plan__')) return item;
  return { ...without(item, 'level'), title: entry.title };
}

/** The entry's target; without one, none, unless the document predates targets. */
function withTarget(item: BookItem, entry: DocumentEntry, knowsTargets: boolean): BookItem {
  if (item.kind !== 'chapter' || item.target === entry.target) return item;
  if (entry.target !== undefined) return { ...item, target: entry.target };
  return knowsTargets ? without(item, 'target') : item;
}

/**
 * Items in the document's order; items it does not name follow in their old
 * order, except parts without a title. A part whose id another book's item
 * holds is not made. What the document moves to the trash is only noted in
 * `trash`: it goes there by the rule for every removal from elsewhere. Items
 * learnt in this step (`fresh`) simply take the document's trash state.
 */
function reorder(
  items: BookItem[],
  doc: BookDocument,
  now: number,
  taken: ReadonlySet<string>,
  fresh: ReadonlySet<string>,
): { items: BookItem[]; trash: Set<string> } {
  const byId = new Map(items.map((i) => [i.id, i]));
  const placed = new Set<string>();
  const trash = new Set<string>();
  const out: BookItem[] = [];
  for (const entry of doc.items) {
    if (placed.has(entry.id)) continue;
    const local = byId.get(entry.id);
    if (local) {
      let item = without(local, 'level');
      if (entry.level !== undefined) item = { ...item, level: entry.level };
      if (entry.trashed === undefined) item = without(item, 'trashed');
      else if (fresh.has(entry.id)) item = { ...item, trashed: entry.trashed };
      else if (local.trashed === undefined) trash.add(entry.id);
      // A part's title is its text: a document may give it one, never take it away.
      if (local.kind === 'part' && entry.title?.trim()) item = { ...item, title: entry.title };
      item = withRole(withTarget(item, entry, doc.chapterTargets === true), entry);
      out.push(item);
      placed.add(entry.id);
    } else if (entry.kind === 'part' && !taken.has(entry.id)) {
      const part: BookItem = { ...newItem('part', entry.title ?? '', '', now), id: entry.id };
      out.push(entry.trashed !== undefined ? { ...part, trashed: entry.trashed } : part);
      placed.add(entry.id);
    }
  }
  for (const item of items) if (!placed.has(item.id) && (item.kind === 'chapter' || hasText(item))) out.push(item);
  return { items: out, trash };
}

function applyDetails(book: Book, doc: BookDocument): Book {
  let next: Book = { ...book, metaDirty: true, orderDirty: true };
  if (doc.title) next.title = doc.title;
  if (doc.author !== undefined) next.author = doc.author;
  if (doc.contact !== undefined) next = doc.contact ? { ...next, contact: doc.contact } : without(next, 'contact');
  if (doc.genre) next.genre = doc.genre;
  if (doc.lang && isBookLanguage(doc.lang)) next.lang = doc.lang;
  next = without(next, 'trashed');
  return doc.trashed !== undefined ? { ...next, trashed: doc.trashed } : next;
}

/**
 * The book with the result applied, and whether the open item's text was
 * replaced or removed. `taken`: ids of other books' items, never added here.
 */
export function applyBookResult(book: Book, r: BookResult, now: number, taken: ReadonlySet<string>): { book: Book; openReplaced: boolean } {
  let openReplaced = false;
  const items: BookItem[] = [];
  const removals = new Set<string>();
  for (const item of book.items) {
    const queued = r.queued.get(item.id);
    if (queued && bodyHash(item) === queued.expected) {
      items.push(takeText(item, queued, now));
      if (queued.copy) items.push(queued.copy);
      if (item.id === book.activeId) openReplaced = true;
      continue;
    }
    const removal = r.removals.get(item.id);
    if (removal !== undefined && bodyHash(item) === removal) removals.add(item.id);
    const link = queued ? undefined : r.links.get(item.id);
    let next = item;
    if (link) next = { ...next, drive: link };
    else if (!r.linked) next = without(next, 'drive');
    if (!r.linked) next = next.audio?.drive ? { ...next, audio: unlinked(next.audio) } : next;
    keepBodyHash(item, next);
    items.push(next);
  }
  const known = new Set([...items.map((i) => i.id), ...taken]);
  const fresh = new Set<string>();
  for (const item of r.newItems) {
    if (known.has(item.id)) continue;
    items.push(item);
    fresh.add(item.id);
  }

  let next: Book = { ...book, items };
  if (!r.linked && next.cover?.drive) next = { ...next, cover: unlinked(next.cover) };
  const applied = r.document?.content ?? undefined;
  if (applied) {
    const ordered = reorder(next.items, applied, now, taken, fresh);
    next = { ...applyDetails(next, applied), items: ordered.items };
    for (const id of ordered.trash) removals.add(id);
  }
  // Files gone from Drive and items the document trashes: to the trash, or
  // held for the writer when many go at once.
  const removal = removeRemotely(next.items, book.heldRemovals, removals, 'drive', now);
  next = { ...next, items: removal.items };
  if (removal.held !== book.heldRemovals) next.heldRemovals = removal.held;
  if (next.items.some((i) => i.id === book.activeId && i.trashed !== undefined)) openReplaced = true;
  if (!next.items.some((i) => i.kind === 'chapter' && i.trashed === undefined)) {
    next = { ...next, items: [...next.items, newItem('chapter', '', '# \n\n', now)] };
  }
  next = { ...next, activeId: pickActive(next.items, book.activeId) };

  const old = r.linked ? book.drive : undefined;
  const drive: NonNullable<Book['drive']> = { folderId: r.folderId };
  const metaFileId = applied ? r.document!.fileId : old?.metaFileId;
  const metaVersion = r.document ? r.document.version : old?.metaVersion;
  if (metaFileId !== undefined) drive.metaFileId = metaFileId;
  if (metaVersion !== undefined) drive.metaVersion = metaVersion;
  const hash = applied ? metaHash(next) : old?.metaHash;
  if (hash !== undefined) drive.metaHash = hash;
  next.drive = drive;
  return { book: next, openReplaced };
}
