// What an outline item carries with it: a part holds every chapter and scene up
// to the next part, a chapter the scenes that follow it, a scene itself. Moving,
// trashing and restoring act on that unit, so a chapter never loses its scenes.
// The outline stays one flat list; a unit is read from the order each time.
import { isNoteOrPlan } from './helpers';
import type { BookItem } from './types';

function holds(head: BookItem, item: BookItem): boolean {
  if (head.kind === 'part') return item.kind !== 'part';
  if (head.level === 2) return false;
  return item.level === 2;
}

/**
 * The index just past the unit of `items[at]`. Notes, the plan and items that
 * `counts` leaves out are stepped over (they lie inside the span but are not
 * under the head); the first counted item that is not under the head ends it.
 */
export function unitEnd(items: readonly BookItem[], at: number, counts: (item: BookItem) => boolean): number {
  const head = items[at];
  let end = at + 1;
  for (let i = at + 1; i < items.length; i++) {
    const item = items[i];
    if (isNoteOrPlan(item) || !counts(item)) continue;
    if (!holds(head, item)) break;
    end = i + 1;
  }
  return end;
}

const isLive = (item: BookItem) => item.trashed === undefined;

/** The live span of `items[at]`, notes and trashed items inside it included: what a move carries. */
export function liveSpan(items: readonly BookItem[], at: number): [number, number] {
  return [at, unitEnd(items, at, isLive)];
}

/** Indexes of the live manuscript items a trash of `items[at]` marks: the head and everything live under it. */
export function liveUnit(items: readonly BookItem[], at: number): number[] {
  const end = unitEnd(items, at, isLive);
  const out = [at];
  for (let i = at + 1; i < end; i++) if (isLive(items[i]) && !isNoteOrPlan(items[i])) out.push(i);
  return out;
}

/**
 * Indexes of the items trashed together with the trashed `items[at]`: those under
 * it that carry the same trash time. Live items still bound the walk, so a
 * chapter placed between them since keeps what is its own.
 */
export function trashedUnit(items: readonly BookItem[], at: number): number[] {
  const stamp = items[at]?.trashed;
  if (stamp === undefined) return [];
  const end = unitEnd(items, at, (item) => item.trashed === undefined || item.trashed === stamp);
  const out = [at];
  for (let i = at + 1; i < end; i++) if (items[i].trashed === stamp && !isNoteOrPlan(items[i])) out.push(i);
  return out;
}

/** The trashed items that head a unit, in outline order: what the trash lists. */
export function trashedHeads(items: readonly BookItem[]): BookItem[] {
  const covered = new Set<number>();
  const heads: BookItem[] = [];
  items.forEach((item, at) => {
    if (item.trashed === undefined || covered.has(at)) return;
    heads.push(item);
    for (const i of trashedUnit(items, at)) covered.add(i);
  });
  return heads;
}
