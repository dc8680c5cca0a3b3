// An exchange's answer merged into the book as it is now, not as it was sent:
// the writer may have typed meanwhile, and nothing typed may be lost. Pure:
// the book, what was sent, the answer and the time in; the new book out.
import { isBookLanguage } from '../../i18n/languages';
import { isChapterKind, needsUpload, newItem, pickActive } from '../../model/helpers';
import { copyOrigin, copyText, isConflictCopy, makeConflictCopy, supersededCopies, textLines, twinCopies, type DeviceLabel } from '../../model/conflictCopy';
import { pushVersion } from '../../model/history';
import { without } from '../../model/records';
import type { Book, BookItem } from '../../model/types';
import { hasText, removeRemotely } from '../remoteRemovals';
import { mergeOrders, withLocalItems } from './orderMerge';
import { afterUnansweredSend, rebaseText } from './rebaseText';
import { detailsOf, type ExchangeAnswer, type SentRecord, type ServiceItem } from './exchangeWire';

export interface AppliedExchange {
  book: Book;
  /** The open item was removed, or its text replaced by another. */
  openReplaced: boolean;
}

function sameIds(items: BookItem[], ids: string[]): boolean {
  return items.length === ids.length && items.every((item, i) => item.id === ids[i]);
}

function sameDetails(book: Book, sent: SentRecord['details']): boolean {
  if (!sent) return false;
  const now = detailsOf(book);
  return (
    now.title === sent.title && now.author === sent.author && now.contact === sent.contact && now.genre === sent.genre && now.lang === sent.lang
  );
}

/** The trash state the service gives, keeping this device's time of trashing; the device's own when the service says nothing. */
function trashedAfter(service: ServiceItem, local: BookItem | undefined, now: number): number | undefined {
  if (service.trashed === undefined) return local?.trashed;
  return service.trashed ? (local?.trashed ?? now) : undefined;
}

/** The service's item, built anew over what the device keeps of its own. */
function fromService(service: ServiceItem, local: BookItem | undefined, now: number): BookItem {
  const item: BookItem = {
    id: service.id,
    kind: localKind(service),
    title: service.title,
    body: service.body,
    updated: now,
    seq: service.seq,
    dirty: false,
  };
  if (service.kind === 'scene') item.level = 2;
  if (service.target !== undefined) item.target = service.target;
  const trashed = trashedAfter(service, local, now);
  if (trashed !== undefined) item.trashed = trashed;
  if (!local) return item;
  if (local.drive) item.drive = local.drive;
  if (local.audio) item.audio = local.audio;
  const history =
    local.body !== service.body && local.body.trim() !== '' ? pushVersion(local, { t: now, body: local.body, label: 'sync' }) : local.history;
  if (history) item.history = history;
  return item;
}

const localKind = (service: ServiceItem): BookItem['kind'] => (service.kind === 'scene' ? 'chapter' : service.kind);

/**
 * The whole book's trash state: the service's when it gives one, unless the
 * writer moved the book in or out of the trash again during the exchange
 * (that change goes up next). What was sent is settled once the book still
 * stands as sent.
 */
function withTrashState(next: Book, book: Book, sent: boolean | undefined, service: boolean | undefined, now: number): Book {
  const standsAsSent = sent !== undefined && (book.trashed !== undefined) === sent;
  if (service !== undefined && (!book.trashDirty || standsAsSent)) {
    if (!service) next = without(next, 'trashed');
    else if (next.trashed === undefined) next = { ...next, trashed: now };
  }
  return standsAsSent ? without(next, 'trashDirty') : next;
}

/** An answer that changes nothing: nothing was sent or came back, and the cursor stays. */
function isEmpty(book: Book, sent: SentRecord, answer: ExchangeAnswer): boolean {
  return (
    sent.request.items.length === 0 &&
    !sent.request.meta &&
    !sent.request.order &&
    sent.request.trashed === undefined &&
    answer.trashed === undefined &&
    answer.items.length === 0 &&
    answer.accepted.size === 0 &&
    answer.metadataConflicts.size === 0 &&
    !answer.meta &&
    !answer.order &&
    book.remote === true &&
    book.cursor === answer.cursor
  );
}

/**
 * The conflict copy `id` moved right after the item it holds a text of (and
 * after that item's other copies), where the device that made it put it.
 */
function afterItsItem(items: BookItem[], id: string): BookItem[] {
  const copy = items.find((i) => i.id === id);
  const of = copy && copyOrigin(copy.body)?.of;
  if (!copy || !of || !items.some((i) => i.id === of)) return items;
  const rest = items.filter((i) => i !== copy);
  let at = rest.findIndex((i) => i.id === of) + 1;
  while (at < rest.length && isConflictCopy(rest[at]) && copyOrigin(rest[at].body)?.of === of && rest[at].id < id) at++;
  return [...rest.slice(0, at), copy, ...rest.slice(at)];
}

/** Deletions kept per book for a restore of the service: a backup is rarely older than this many. */
export const MAX_TAKEN_REMOVALS = 500;

/** A device that could not say what it is. */
const SOMEWHERE: DeviceLabel = { id: '', name: '' };

/** Whether the item's lost text already has its copy (an answer taken twice makes no second one). */
function copied(items: BookItem[], body: string): boolean {
  return items.some((i) => i.trashed === undefined && isConflictCopy(i) && copyText(i.body) === body);
}

/**
 * Whether every line of a lost text still shows in the item's text or in a
 * live copy of that item another device set aside: then a copy of its own
 * would only put the same words before the writer twice; the text itself
 * goes to the item's history, as any text the service replaced does.
 */
function shownElsewhere(items: BookItem[], of: string, body: string): boolean {
  const shown = new Set<string>();
  for (const i of items) {
    if (i.trashed !== undefined) continue;
    if (i.id === of) for (const line of textLines(i.body)) shown.add(line);
    else if (isConflictCopy(i) && copyOrigin(i.body)?.of === of) for (const line of textLines(copyText(i.body))) shown.add(line);
  }
  return [...textLines(body)].every((line) => shown.has(line));
}

/** Deletions the service took, kept for a restore of it; an item that lives again there is no longer one. */
function withTakenRemovals(next: Book, book: Book, sent: SentRecord, answer: ExchangeAnswer, live: ReadonlySet<string>): Book {
  const took = sent.request.items.filter((i) => i.deleted && answer.accepted.has(i.id)).map((i) => ({ id: i.id, seq: answer.accepted.get(i.id)! }));
  const before = book.takenRemovals ?? [];
  if (took.length === 0 && !before.some((r) => live.has(r.id))) return next;
  const ids = new Set(took.map((r) => r.id));
  const kept = [...before.filter((r) => !ids.has(r.id) && !live.has(r.id)), ...took].slice(-MAX_TAKEN_REMOVALS);
  return kept.length ? { ...next, takenRemovals: kept } : without(next, 'takenRemovals');
}

/** `taken`: ids of other books' items; a service item with one of them is not this book's and is refused. */
export function applyExchange(
  book: Book,
  sent: SentRecord,
  answer: ExchangeAnswer,
  now: number,
  here: DeviceLabel = SOMEWHERE,
  taken: ReadonlySet<string> = new Set(),
  /** Texts sent in exchanges whose answers never came, by item id, the latest last. */
  unanswered: ReadonlyMap<string, readonly string[]> = new Map(),
): AppliedExchange {
  // A pass over an unchanged library leaves every record as it was, so nothing redraws or is written.
  if (isEmpty(book, sent, answer)) return { book, openReplaced: false };
  const returned = new Map(answer.items.map((i) => [i.id, i]));

  // Accepted: the new number, and dirty again when typed on meanwhile.
  let items = book.items.map((item) => {
    const seq = answer.accepted.get(item.id);
    const was = sent.items.get(item.id);
    if (seq === undefined || !was) return item;
    // Put in or taken out of the trash meanwhile counts as an edit too: that change goes up next.
    const binned = was.trashed !== undefined && was.trashed !== (item.trashed !== undefined);
    const edited = item.body !== was.body || item.title !== was.title || item.target !== was.target || binned;
    const merged = returned.get(item.id);
    // The service merged the sent text with another device's and the writer
    // typed on meanwhile: what was typed since goes over the merged text, on
    // its number. Where both changed the same lines, the local text keeps the
    // base it was sent on and goes up again to be merged once more.
    if (edited && merged && !merged.deleted && merged.body !== was.body) {
      const body = rebaseText(was.body, item.body, merged.body);
      const title = item.title === was.title ? merged.title : merged.title === was.title ? item.title : null;
      return body === null || title === null ? { ...item, dirty: true } : { ...item, body, title, seq, dirty: true };
    }
    return { ...item, seq, dirty: edited };
  });

  // Service items, in the answer's order.
  const openId = book.activeId;
  const openBody = book.items.find((i) => i.id === openId)?.body;
  const removals = new Set<string>();
  const arrived: string[] = [];
  /** An item was added here (a conflict copy, a blank chapter): the order goes up with it. */
  let added = false;
  /** Texts that lost to the service's, set aside once every item of the answer is in (copies from other devices among them). */
  const lostTexts: BookItem[] = [];
  for (const service of answer.items) {
    const at = items.findIndex((i) => i.id === service.id);
    const local = at < 0 ? undefined : items[at];
    if (!local && taken.has(service.id)) continue;
    if (service.deleted) {
      // Removed elsewhere: to the trash, with its text and history.
      if (local && !needsUpload(local)) removals.add(service.id);
      continue;
    }
    removals.delete(service.id);
    const was = sent.items.get(service.id);
    const settledConflict = answer.conflicts.has(service.id) && was !== undefined && local?.body === was.body;
    if (local && needsUpload(local) && !settledConflict) continue;
    // No writer turns a chapter into a part: an answer that does would hide
    // its text. The local kind stands and goes back up on the service's number.
    if (local && local.kind !== localKind(service) && hasText(local)) {
      const kept = { ...local, seq: service.seq, dirty: true };
      items = items.map((i, n) => (n === at ? kept : i));
      continue;
    }
    // Sent before in an exchange whose answer never came: when the service took that send, what
    // was typed since goes over the service's text on its number, not into a copy.
    const before = settledConflict && local ? (unanswered.get(service.id) ?? []) : [];
    let carried: string | null = null;
    for (let n = before.length - 1; n >= 0 && carried === null && local; n--) carried = afterUnansweredSend(before[n], local.body, service.body);
    if (carried !== null && local) {
      const kept = { ...local, body: carried, seq: service.seq, dirty: carried !== service.body };
      items = items.map((i, n) => (n === at ? kept : i));
      continue;
    }
    // The service kept another device's text: this device's becomes a conflict copy right after the item.
    const lost = settledConflict && local !== undefined && local.body !== service.body && local.body.trim() !== '';
    const next = fromService(service, lost ? { ...local, body: service.body } : local, now);
    if (at < 0 && isConflictCopy(next)) arrived.push(next.id);
    items = at < 0 ? [...items, next] : items.map((i, n) => (n === at ? next : i));
    if (lost) lostTexts.push(local);
  }
  // Copies new here go after their items, wherever in the answer those came.
  for (const id of arrived) items = afterItsItem(items, id);
  for (const local of lostTexts) {
    if (copied(items, local.body)) continue;
    if (shownElsewhere(items, local.id, local.body)) {
      // Kept as any text the service replaced is kept.
      items = items.map((i) => (i.id === local.id ? { ...i, history: pushVersion(i, { t: now, body: local.body, label: 'sync' }) } : i));
      continue;
    }
    const copy = makeConflictCopy(local, local.body, here, now);
    items = afterItsItem([...items, copy], copy.id);
    added = true;
  }
  const removal = removeRemotely(items, book.heldRemovals, removals, 'service', now);
  items = removal.items;

  // Order. A clash where each side only added or removed items is no clash: the orders go together
  // and the result goes up; only items both moved differently wait for the writer. Until then the
  // service's order stands, with the items added here in their places in it, and goes up, so that
  // no device leaves them to fall wherever they happened to arrive.
  const orderClash = answer.metadataConflicts.has('order');
  const localOrder = book.items.map((i) => i.id);
  const mergedOrder = orderClash && answer.order ? mergeOrders(localOrder, answer.order) : null;
  const keptOrder = orderClash && answer.order && !mergedOrder ? withLocalItems(localOrder, answer.order) : null;
  const placedHere = keptOrder !== null && keptOrder.length > answer.order!.length;
  const order = mergedOrder ?? keptOrder ?? answer.order;
  if (order && (!book.orderDirty || orderClash)) {
    const place = new Map(order.map((id, n) => [id, n]));
    const rank = (id: string) => place.get(id) ?? Number.MAX_SAFE_INTEGER;
    items = [...items].sort((a, b) => rank(a.id) - rank(b.id));
    // A copy the order does not name yet stays with its item on every device, not at the end.
    for (const item of items) if (!place.has(item.id) && isConflictCopy(item)) items = afterItsItem(items, item.id);
  }

  // A book left without a chapter gets a blank one to write in: an item added here, like a copy.
  if (!items.some((i) => !i.trashed && isChapterKind(i))) {
    items = [...items, newItem('chapter', '', '# \n\n', now)];
    added = true;
  }
  let next: Book = { ...book, items, activeId: pickActive(items, book.activeId), cursor: answer.cursor, remote: true };
  if (removal.held !== book.heldRemovals) next.heldRemovals = removal.held;

  if (answer.metadataConflicts.has('meta') || (orderClash && !mergedOrder)) {
    const conflict = { ...(book.syncConflict ?? {}) };
    if (answer.metadataConflicts.has('meta')) conflict.meta = detailsOf(book);
    if (orderClash && !mergedOrder && sent.request.order) conflict.order = sent.request.order;
    next.syncConflict = conflict;
  }

  if (answer.meta && (!book.metaDirty || answer.metadataConflicts.has('meta'))) {
    const { title, author, contact, genre, lang } = answer.meta;
    next = { ...next, title, author };
    if (contact !== undefined) next = contact ? { ...next, contact } : without(next, 'contact');
    if (genre !== undefined) next.genre = genre;
    if (lang !== undefined && isBookLanguage(lang)) next.lang = lang;
  }

  if (answer.metadataConflicts.has('meta') || (sent.request.meta && sameDetails(book, sent.details)))
    next = without(next, 'metaDirty');
  if (answer.metadataConflicts.has('order') || (sent.request.order && sameIds(book.items, sent.request.order)))
    next = without(next, 'orderDirty');

  // An item added here goes up with the order that puts it in its place, so every device puts it
  // there, a copy the writer renamed (no longer a copy) included.
  if (added || mergedOrder || placedHere) next.orderDirty = true;

  next = withTrashState(next, book, sent.request.trashed, answer.trashed, now);

  const live = new Set(answer.items.filter((i) => !i.deleted).map((i) => i.id));
  if (book.removed) {
    // A deletion is settled by the service taking it, not by the service taking the text the
    // exchange carried before the writer deleted the item meanwhile: that deletion goes next, on
    // the number the service gave the text, which was this device's own.
    const deletionSent = new Set(sent.request.items.filter((i) => i.deleted).map((i) => i.id));
    const removed = book.removed
      .filter((r) => !(answer.accepted.has(r.id) && deletionSent.has(r.id)) && !live.has(r.id))
      .map((r) => (answer.accepted.has(r.id) ? { ...r, seq: answer.accepted.get(r.id)! } : r));
    next = removed.length ? { ...next, removed } : without(next, 'removed');
  }
  next = withTakenRemovals(next, book, sent, answer, live);

  // Copies of one text that several devices set aside become one: the others go as if deleted here.
  const twins = twinCopies(next.items);
  if (twins.length) {
    const gone = new Set(twins.map((i) => i.id));
    items = next.items.filter((i) => !gone.has(i.id));
    const known = twins.filter((i) => i.seq !== undefined).map((i) => ({ id: i.id, seq: i.seq! }));
    next = { ...next, items, activeId: pickActive(items, next.activeId) };
    if (known.length) next.removed = [...(next.removed ?? []), ...known];
  }
  // A copy whose words all show in its item or in another copy of it goes to the trash, on every device alike.
  const held = new Set(book.items.map((i) => i.id));
  const fresh = new Set(next.items.filter((i) => !held.has(i.id)).map((i) => i.id));
  const superseded = new Set(supersededCopies(next.items, fresh).map((i) => i.id));
  if (superseded.size) {
    items = next.items.map((i) => (superseded.has(i.id) ? { ...i, trashed: now, dirty: true } : i));
    next = { ...next, items, activeId: pickActive(items, next.activeId) };
  }

  const open = items.find((i) => i.id === openId);
  return { book: next, openReplaced: openBody !== undefined && (!open || open.trashed !== undefined || open.body !== openBody) };
}
