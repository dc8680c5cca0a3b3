// Conflict copies: when another device's text wins an item, the text that lost
// becomes an item of its own right after it, so it travels with the book and no
// rotation of the history can drop it. Its first line says whose text it is.
import { isChapterKind, newItem, pickActive } from './helpers';
import { PINNED_LABEL, pushVersion } from './history';
import { replaceBook, replaceItem } from './records';
import type { Book, BookItem, ItemHead, ShelfBook, Workspace } from './types';

export const CONFLICT_TITLE = '__conflict__';

/** The device a text was written on: a random id kept on the device, and a description a writer recognises. */
export interface DeviceLabel {
  id: string;
  name: string;
}

/** Whose text a copy holds: the item it lost against, the device, and when it was set aside. */
export interface CopyOrigin {
  of: string;
  device: DeviceLabel;
  at: number;
}

const HEAD_START = '<!-- tw-conflict ';
const HEAD_END = ' -->\n';
/** A header is one short line; anything longer is text, not a header. */
const MAX_HEAD = 600;
const MAX_NAME = 80;

export const isConflictCopy = (item: ItemHead): boolean => item.kind === 'chapter' && item.level === undefined && item.title === CONFLICT_TITLE;

/** The copy's text as the writer wrote it, without its header. */
export function copyText(body: string): string {
  if (!body.startsWith(HEAD_START)) return body;
  const end = body.indexOf(HEAD_END);
  return end < 0 || end > MAX_HEAD ? body : body.slice(end + HEAD_END.length);
}

/** The header of a copy, or null when it has none or it is damaged (the copy then stays plain text). */
export function copyOrigin(body: string): CopyOrigin | null {
  if (!body.startsWith(HEAD_START)) return null;
  const end = body.indexOf(HEAD_END);
  if (end < 0 || end > MAX_HEAD) return null;
  let v: unknown;
  try {
    v = JSON.parse(body.slice(HEAD_START.length, end));
  } catch {
    return null;
  }
  if (typeof v !== 'object' || v === null) return null;
  const { of, id, name, at } = v as Record<string, unknown>;
  if (typeof of !== 'string' || typeof id !== 'string' || typeof name !== 'string' || typeof at !== 'number' || !Number.isFinite(at)) return null;
  return { of, device: { id, name: name.slice(0, MAX_NAME) }, at };
}

function withOrigin(origin: CopyOrigin, text: string): string {
  const { of, device, at } = origin;
  // Guide comments are the writer's margin: the header shows in the editor, never in exports or counts.
  const head = JSON.stringify({ of, id: device.id, name: device.name.slice(0, MAX_NAME), at }).replace(/-->/g, '--\\u003e');
  return `${HEAD_START}${head}${HEAD_END}${text}`;
}

/** The conflict copy of an item's own text, told where it came from. */
export function makeConflictCopy(of: BookItem, text: string, here: DeviceLabel, now: number): BookItem {
  return newItem('chapter', CONFLICT_TITLE, withOrigin({ of: of.id, device: here, at: now }, text), now);
}

/** A copy's body with its item's id renamed, for a book copied under new ids; anything else unchanged. */
export function renameOrigin(body: string, ids: ReadonlyMap<string, string>): string {
  const origin = copyOrigin(body);
  const of = origin && ids.get(origin.of);
  return of ? withOrigin({ ...origin, of }, copyText(body)) : body;
}

/** Each live copy with the item it clashes with: the one its header names, else the nearest chapter above it. */
export function clashesOf(book: Book): { copy: BookItem; item: BookItem; origin: CopyOrigin | null }[] {
  const live = book.items.filter((i) => i.trashed === undefined);
  const byId = new Map(live.map((i) => [i.id, i]));
  const out: { copy: BookItem; item: BookItem; origin: CopyOrigin | null }[] = [];
  let above: BookItem | undefined;
  for (const entry of live) {
    if (!isConflictCopy(entry)) {
      if (isChapterKind(entry)) above = entry;
      continue;
    }
    const origin = copyOrigin(entry.body);
    const named = origin ? byId.get(origin.of) : undefined;
    const item = named && !isConflictCopy(named) ? named : above;
    if (item) out.push({ copy: entry, item, origin });
  }
  return out;
}

/**
 * Live copies that hold the same text as another live copy: several devices
 * that lost the same text each set it aside. All but the one with the lowest
 * id, so that every device keeps the same one.
 */
export function twinCopies(items: BookItem[]): BookItem[] {
  const kept = new Map<string, BookItem>();
  const twins: BookItem[] = [];
  for (const item of items) {
    if (item.trashed !== undefined || !isConflictCopy(item)) continue;
    const text = copyText(item.body);
    const other = kept.get(text);
    if (!other) kept.set(text, item);
    else if (other.id < item.id) twins.push(item);
    else {
      twins.push(other);
      kept.set(text, item);
    }
  }
  return twins;
}

/** A text's lines that hold anything, as a set: what two texts share line by line. */
export const textLines = (text: string): Set<string> => new Set(text.split('\n').filter((line) => line.trim() !== ''));

/**
 * Live copies of one item whose every line shows in that item or in another
 * of its copies that stays: devices that lost texts one holding the other's
 * words each set theirs aside. Fewest lines first, then the highest id, go,
 * so that every device lets the same ones go and the words all stay in view.
 * With `fresh`, only copies of items that one of those ids is a copy of.
 */
export function supersededCopies(items: BookItem[], fresh?: ReadonlySet<string>): BookItem[] {
  const byItem = new Map<string, BookItem[]>();
  for (const item of items) {
    const of = item.trashed === undefined && isConflictCopy(item) ? copyOrigin(item.body)?.of : undefined;
    if (of !== undefined) byItem.set(of, [...(byItem.get(of) ?? []), item]);
  }
  const out: BookItem[] = [];
  for (const [of, copies] of byItem) {
    // Only where a copy is new: one the writer brought back from the trash is theirs to keep.
    if (copies.length < 2 || (fresh && !copies.some((c) => fresh.has(c.id)))) continue;
    const owner = items.find((i) => i.id === of && i.trashed === undefined);
    const lines = new Map(copies.map((c) => [c, textLines(copyText(c.body))]));
    const kept = new Set(copies);
    const order = [...copies].sort((a, b) => lines.get(a)!.size - lines.get(b)!.size || (a.id < b.id ? 1 : -1));
    for (const copy of order) {
      const shown = new Set(owner ? textLines(owner.body) : []);
      for (const other of kept) if (other !== copy) for (const line of lines.get(other)!) shown.add(line);
      if ([...lines.get(copy)!].every((line) => shown.has(line))) {
        kept.delete(copy);
        out.push(copy);
      }
    }
  }
  return out;
}

export function hasClash(book: ShelfBook): boolean {
  return book.items.some((i) => i.trashed === undefined && isConflictCopy(i));
}

/** Which text stays: the copy's, the item's, or both as two chapters. */
export type ClashChoice = 'copy' | 'item' | 'both';

/**
 * Settles one clash of a book. The text that does not stay is kept in the
 * item's history, pinned; a copy that goes is deleted so the other devices lose
 * it too; keeping both makes the copy an ordinary chapter right after the item.
 */
export function settleClash(ws: Workspace, bookId: string, copyId: string, choice: ClashChoice, now: number): Partial<Workspace> {
  const shelved = ws.books.find((b) => b.id === bookId);
  // Clashes are settled in the open book, whose texts are read.
  const book = shelved && !shelved.cold ? shelved : undefined;
  const clash = book && clashesOf(book).find((c) => c.copy.id === copyId);
  if (!book || !clash) return {};
  const mine = copyText(clash.copy.body);
  if (choice === 'both') {
    const next = replaceItem(book, copyId, (copy) => ({ ...copy, title: '', body: mine, updated: now, dirty: true }));
    return { books: replaceBook(ws.books, bookId, () => next) };
  }
  let next = replaceItem(book, clash.item.id, (item) =>
    choice === 'copy'
      ? { ...item, body: mine, updated: now, dirty: true, history: pushVersion(item, { t: now, body: item.body, label: PINNED_LABEL }) }
      : { ...item, history: pushVersion(item, { t: now, body: mine, label: PINNED_LABEL }) },
  );
  const gone = next.items.find((i) => i.id === copyId)!;
  const items = next.items.filter((i) => i !== gone);
  next = { ...next, items, activeId: pickActive(items, next.activeId === copyId ? clash.item.id : next.activeId), orderDirty: true };
  if (gone.seq !== undefined) next = { ...next, removed: [...(next.removed ?? []), { id: gone.id, seq: gone.seq }] };
  const driveId = gone.drive?.fileId;
  return {
    books: replaceBook(ws.books, bookId, () => next),
    ...(typeof driveId === 'string' ? { driveTrash: [...ws.driveTrash, driveId] } : {}),
  };
}
