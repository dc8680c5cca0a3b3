// Entries that arrive from storage, the account service or Drive are checked
// here into typed sessions or dropped: a damaged entry is no entry.
import type { WritingSession } from './sessionLog';

/** More entries than a device writes in many years of sessions is no log. */
export const MAX_ENTRIES_PER_LOG = 20_000;
const MAX_ITEMS = 500;
const MAX_COUNT = 10_000_000;
const ID = /^[A-Za-z0-9:_-]{1,80}$/;
const DAY = /^\d{4}-\d{2}-\d{2}$/;

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const count = (v: unknown): v is number => Number.isSafeInteger(v) && (v as number) >= 0 && (v as number) <= MAX_COUNT;
const time = (v: unknown): v is number => Number.isSafeInteger(v) && (v as number) >= 0;
const id = (v: unknown): v is string => typeof v === 'string' && ID.test(v);

export function asSession(v: unknown): WritingSession | null {
  if (!isRecord(v)) return null;
  const { items } = v;
  if (!id(v.id) || !id(v.device) || typeof v.day !== 'string' || !DAY.test(v.day)) return null;
  if (!time(v.start) || !time(v.end) || v.end < v.start) return null;
  if (typeof v.book !== 'string' || (v.book !== '' && !id(v.book))) return null;
  if (!Array.isArray(items) || items.length > MAX_ITEMS || !items.every(id)) return null;
  if (!count(v.added) || !count(v.removed)) return null;
  const out: WritingSession = {
    id: v.id,
    device: v.device,
    day: v.day,
    start: v.start,
    end: v.end,
    book: v.book,
    items: items as string[],
    added: v.added,
    removed: v.removed,
  };
  if (v.pasted !== undefined) {
    if (!count(v.pasted)) return null;
    out.pasted = v.pasted;
  }
  if (v.minutes !== undefined) {
    if (!count(v.minutes)) return null;
    out.minutes = v.minutes;
  }
  if (v.goal !== undefined) {
    if (!count(v.goal)) return null;
    out.goal = v.goal;
  }
  if (v.folded === true) out.folded = true;
  return out;
}

/** The well-formed entries of a list; anything else gives none. */
export function asSessions(v: unknown): WritingSession[] {
  if (!Array.isArray(v)) return [];
  const out: WritingSession[] = [];
  for (const e of v.slice(0, MAX_ENTRIES_PER_LOG)) {
    const s = asSession(e);
    if (s) out.push(s);
  }
  return out;
}
