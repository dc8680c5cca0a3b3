// One book's exchange with the account service, as it travels: the request
// built from the book (changed items, deletions, and the details and order
// when the service lacks them), and the answer checked into a typed record.
import { isBookLanguage } from '../../i18n/languages';
import { needsUpload } from '../../model/helpers';
import { MAX_CONTACT, type Book, type BookItem } from '../../model/types';
import { chapterTarget } from '../../model/chapterTargets';
import { isCount, isRecord, isText, listOf, textMember, type JsonRecord } from '../answerGuards';

export interface BookDetails {
  title: string;
  author: string;
  /**
   * Always sent, empty when the book has none; absent only in what an older
   * peer sends or answers, and then the contact lines already held stay.
   */
  contact?: string;
  genre?: string;
  lang?: string;
}

export interface WireItem {
  id: string;
  kind: 'part' | 'chapter' | 'scene';
  title: string;
  body: string;
  baseSeq: number;
  /** In the book's trash: trash and restore travel like any other change. Not on deletions. */
  trashed?: boolean;
  /** A chapter's word target, 0 for none; a service takes an entry without it (from an older device) as leaving the target alone. */
  target?: number;
  deleted?: true;
  /**
   * Re-sent exactly as the service gave it at `baseSeq`, nothing changed
   * here since: a later edit or deletion the service holds stands over it.
   */
  unchanged?: true;
}

export interface ExchangeRequest {
  cursor: number;
  /** The epoch the cursor and bases came from, when the book has one. */
  epoch?: string;
  /** Everything the book holds, sent again because the service asked for it. */
  resend?: true;
  meta?: BookDetails;
  order?: string[];
  /** The whole book is in the trash (false: taken out of it); sent only when that changed here. */
  trashed?: boolean;
  items: WireItem[];
}

/** What a request carried, kept to tell edits made during the exchange from its own. */
export interface SentRecord {
  request: ExchangeRequest;
  /** Body, title and target of each sent item (not the deletions). */
  items: Map<string, SentText>;
  /** The book's own details when they were sent. */
  details?: BookDetails;
}

export interface SentText {
  body: string;
  title: string;
  target?: number;
  /** In the trash when sent. */
  trashed?: boolean;
}

export interface ServiceItem {
  id: string;
  kind: 'part' | 'chapter' | 'scene';
  title: string;
  body: string;
  seq: number;
  deleted: boolean;
  /** Absent when the service does not say. */
  trashed?: boolean;
  /** A chapter's word target; absent, the chapter has none. */
  target?: number;
}

export interface ExchangeAnswer {
  accepted: Map<string, number>;
  items: ServiceItem[];
  conflicts: Set<string>;
  metadataConflicts: Set<'meta' | 'order'>;
  order?: string[];
  meta?: BookDetails;
  /** The book's trash state, when another device changed it since the sent cursor (or this device's change came too late). */
  trashed?: boolean;
  cursor: number;
  /** The service cut its answer short: more changes wait after `cursor`. */
  more?: boolean;
  /** The service's current epoch (absent from older services). */
  epoch?: string;
  /** The book's numbers come from another epoch: nothing was done; send everything it holds. */
  resend?: boolean;
}

/** The book's own details, optional fields absent when unset. */
export function detailsOf(book: Book): BookDetails {
  const out: BookDetails = { title: book.title, author: book.author, contact: book.contact ?? '' };
  if (book.genre !== undefined) out.genre = book.genre;
  if (book.lang !== undefined) out.lang = book.lang;
  return out;
}

function wireKind(item: BookItem): WireItem['kind'] {
  return item.kind === 'chapter' && item.level === 2 ? 'scene' : item.kind;
}

/**
 * The book's changes, or with `resent` every item it holds but those, with its
 * base, from cursor 0 and under its old epoch (after the service was restored,
 * so that it can take, merge or report each text the restored copy lacks).
 */
export function buildExchange(book: Book, resent?: ReadonlySet<string>): SentRecord {
  const resend = resent !== undefined;
  const items = new Map<string, SentText>();
  const entries: WireItem[] = [];
  for (const item of book.items) {
    if (resend ? resent.has(item.id) : !needsUpload(item)) continue;
    items.set(item.id, { body: item.body, title: item.title, target: item.target, trashed: item.trashed !== undefined });
    const entry: WireItem = {
      id: item.id,
      kind: wireKind(item),
      title: item.title,
      body: item.body,
      baseSeq: item.seq ?? 0,
      trashed: item.trashed !== undefined,
    };
    if (resend && item.seq !== undefined && !needsUpload(item)) entry.unchanged = true;
    if (item.kind === 'chapter') entry.target = item.target ?? 0;
    entries.push(entry);
  }
  const deletions = [...(book.removed ?? [])];
  // A restored service may hold again what this device deleted and the service had taken.
  if (resend) for (const gone of book.takenRemovals ?? []) if (!resent.has(gone.id) && !deletions.some((d) => d.id === gone.id)) deletions.push(gone);
  for (const gone of deletions)
    entries.push({ id: gone.id, kind: 'chapter', title: '', body: '', baseSeq: gone.seq, deleted: true });

  // Members go out in the order cursor, epoch, meta, order, trashed, items.
  const request = { cursor: resend ? 0 : book.cursor ?? 0 } as ExchangeRequest;
  if (book.epoch !== undefined) request.epoch = book.epoch;
  if (resend) request.resend = true;
  // A restored service may have lost the book itself: its details and order go again with its texts.
  const fresh = !book.remote || resend;
  let details: BookDetails | undefined;
  if (fresh || book.metaDirty) {
    details = detailsOf(book);
    const meta: BookDetails = { title: book.title, author: book.author, contact: book.contact ?? '' };
    if (book.genre) meta.genre = book.genre;
    if (isBookLanguage(book.lang)) meta.lang = book.lang;
    request.meta = meta;
  }
  if (fresh || book.orderDirty) request.order = book.items.map((i) => i.id);
  if (book.trashDirty || (fresh && book.trashed !== undefined)) request.trashed = book.trashed !== undefined;
  request.items = entries;
  return { request, items, details };
}

const KINDS = new Set(['part', 'chapter', 'scene']);

function serviceItem(v: unknown): ServiceItem | null {
  if (!isRecord(v) || !isText(v.id) || !isText(v.kind) || !KINDS.has(v.kind) || !isCount(v.seq)) return null;
  const deleted = v.deleted === true;
  if (v.trashed !== undefined && typeof v.trashed !== 'boolean') return null;
  // A deletion may come without text; a live item must bring its own.
  if (!deleted && (!isText(v.title) || !isText(v.body))) return null;
  const item: ServiceItem = {
    id: v.id,
    kind: v.kind as ServiceItem['kind'],
    title: textMember(v, 'title') ?? '',
    body: textMember(v, 'body') ?? '',
    seq: v.seq,
    deleted,
  };
  if (typeof v.trashed === 'boolean') item.trashed = v.trashed;
  // A target out of shape or bounds is none.
  const target = chapterTarget(v.target);
  if (target !== undefined && item.kind !== 'part') item.target = target;
  return item;
}

function details(v: unknown): BookDetails | null {
  if (!isRecord(v) || !isText(v.title) || !isText(v.author)) return null;
  const out: BookDetails = { title: v.title, author: v.author };
  // Lines no writer typed that long: a bigger answer is cut to what the form holds.
  if (isText(v.contact)) out.contact = v.contact.slice(0, MAX_CONTACT);
  if (isText(v.genre)) out.genre = v.genre;
  if (isText(v.lang)) out.lang = v.lang;
  return out;
}

/** The answer of a 200 exchange, or null when any member is out of shape. */
export function parseExchangeAnswer(data: JsonRecord): ExchangeAnswer | null {
  const { accepted, conflicts } = data;
  if (!isRecord(accepted) || !isCount(data.cursor) || !Array.isArray(data.items) || !Array.isArray(conflicts)) return null;
  const acceptedMap = new Map<string, number>();
  for (const [id, seq] of Object.entries(accepted)) {
    if (!isCount(seq)) return null;
    acceptedMap.set(id, seq);
  }
  const items: ServiceItem[] = [];
  for (const raw of data.items) {
    const item = serviceItem(raw);
    if (!item) return null;
    items.push(item);
  }
  const conflictIds = new Set<string>();
  for (const c of conflicts) {
    if (!isRecord(c) || !isText(c.id)) return null;
    conflictIds.add(c.id);
  }
  const metadataConflicts = new Set<'meta' | 'order'>();
  if (data.metadataConflicts !== undefined) {
    const listed = listOf(data.metadataConflicts, isText);
    if (!listed) return null;
    for (const m of listed) if (m === 'meta' || m === 'order') metadataConflicts.add(m);
  }
  if (data.epoch !== undefined && !isText(data.epoch)) return null;
  if (data.trashed !== undefined && typeof data.trashed !== 'boolean') return null;
  const answer: ExchangeAnswer = { accepted: acceptedMap, items, conflicts: conflictIds, metadataConflicts, cursor: data.cursor };
  if (data.more === true) answer.more = true;
  if (data.resend === true) answer.resend = true;
  if (isText(data.epoch)) answer.epoch = data.epoch;
  if (typeof data.trashed === 'boolean') answer.trashed = data.trashed;
  if (data.order !== undefined) {
    const order = listOf(data.order, isText);
    if (!order) return null;
    answer.order = order;
  }
  if (data.meta !== undefined) {
    const meta = details(data.meta);
    if (!meta) return null;
    answer.meta = meta;
  }
  return answer;
}

/** The account's books from a listing, or null when the answer has no usable list. */
export function parseBookList(data: JsonRecord): { id: string; title: string; author: string }[] | null {
  if (!Array.isArray(data.books)) return null;
  const out: { id: string; title: string; author: string }[] = [];
  for (const b of data.books) {
    if (!isRecord(b) || !isText(b.id)) continue;
    out.push({ id: b.id, title: textMember(b, 'title') ?? '', author: textMember(b, 'author') ?? '' });
  }
  return out;
}

/** Whether the library holds anything the service has not accepted yet. */
export function hasServerChanges(ws: { books: Book[]; deletedBooks: string[] }): boolean {
  if (ws.deletedBooks.length > 0) return true;
  // A book deleted elsewhere goes nowhere until the writer restores it as a book of its own.
  return ws.books.some(
    (b) =>
      b.goneElsewhere === undefined &&
      (!b.remote || b.metaDirty || b.orderDirty || b.trashDirty || (b.removed?.length ?? 0) > 0 || b.items.some(needsUpload)),
  );
}
