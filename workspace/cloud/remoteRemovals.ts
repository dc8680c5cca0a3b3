// What a removal that arrives from Drive or the service does to an item: it
// goes to the book's trash with its text and history, never away. Removals
// in numbers larger than a few wait for the writer instead.
import { newItem, pickActive } from '../model/helpers';
import { without } from '../model/records';
import type { Book, BookItem, HeldRemovals, ShelfBook } from '../model/types';

/**
 * More items than this removed by one answer for one book are held, not
 * trashed: a wiped folder or a confused service would otherwise empty a book
 * behind the writer's back, and a handful of deleted scenes is ordinary work.
 */
export const QUIET_REMOVALS = 3;

export type RemovalSource = keyof HeldRemovals;

/** An item moved to the trash because its remote copy went. */
function trashedRemotely(item: BookItem, from: RemovalSource, now: number): BookItem {
  if (item.trashed !== undefined) return item;
  // A Drive item keeps its link to the file that went: it is not sent again
  // (that would bring it back on the device that deleted it) until restored.
  return from === 'drive' ? { ...item, trashed: now } : { ...item, trashed: now, dirty: false };
}

/** The same item, kept live: it goes back to where it was removed. */
function keptAfterRemoval(item: BookItem, from: RemovalSource): BookItem {
  return from === 'drive' ? without(item, 'drive') : { ...item, dirty: true };
}

export interface RemovalOutcome {
  items: BookItem[];
  held: HeldRemovals | undefined;
}

/** Trashes the live items among `ids`, or holds them all when they are more than a few. */
export function removeRemotely(
  items: BookItem[],
  held: HeldRemovals | undefined,
  ids: ReadonlySet<string>,
  from: RemovalSource,
  now: number,
): RemovalOutcome {
  const doomed = items.filter((i) => ids.has(i.id) && i.trashed === undefined);
  if (doomed.length === 0) return { items, held };
  if (doomed.length > QUIET_REMOVALS) {
    const before = held?.[from] ?? [];
    const more = doomed.map((i) => i.id).filter((id) => !before.includes(id));
    return { items, held: more.length ? { ...held, [from]: [...before, ...more] } : held };
  }
  return { items: items.map((i) => (ids.has(i.id) ? trashedRemotely(i, from, now) : i)), held };
}

/** The writer's answer to held removals: every held item to the trash, or every one kept. */
export function settleHeldRemovals(book: Book, choice: 'trash' | 'keep', now: number): Book {
  const held = book.heldRemovals;
  if (!held) return book;
  let items = book.items;
  for (const from of Object.keys(held) as RemovalSource[]) {
    const ids = new Set(held[from]);
    items = items.map((i) => (!ids.has(i.id) ? i : choice === 'trash' ? trashedRemotely(i, from, now) : keptAfterRemoval(i, from)));
  }
  if (!items.some((i) => i.kind === 'chapter' && i.trashed === undefined)) items = [...items, newItem('chapter', '', '# \n\n', now)];
  let next: Book = { ...without(book, 'heldRemovals'), items };
  // Kept items go back into the book document too, which may still list them as trashed.
  if (choice === 'keep' && next.drive?.metaHash !== undefined) next = { ...next, drive: without(next.drive, 'metaHash') };
  return { ...next, activeId: pickActive(items, book.activeId) };
}

/** How many items of the book wait for the writer's answer. */
export function heldCount(book: ShelfBook): number {
  const held = book.heldRemovals;
  if (!held) return 0;
  const ids = new Set([...(held.drive ?? []), ...(held.service ?? [])]);
  return book.items.filter((i) => ids.has(i.id)).length;
}

/** Whether an item holds writing that a change of kind would hide: a chapter's body, a part's title. */
export function hasText(item: BookItem): boolean {
  return item.body.trim() !== '' || (item.kind === 'part' && item.title.trim() !== '');
}
