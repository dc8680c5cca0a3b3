// Logs from several devices become one history: entries are merged by id (the
// later state of one session wins, so a session is never counted twice), and a
// device's day total stands in for that device's sessions of that day.
import type { WritingSession } from './sessionLog';

/** Entries older than this are folded into one total per day and device. */
export const FOLD_AFTER_MS = 2 * 366 * 24 * 3600_000;

/** Of two states of one session, the one its device wrote last. */
function later(a: WritingSession, b: WritingSession): WritingSession {
  if (a.end !== b.end) return a.end > b.end ? a : b;
  return a.added + a.removed >= b.added + b.removed ? a : b;
}

/** `into` with `more` merged by id; returns `into` itself when nothing changed. */
export function mergeById(into: readonly WritingSession[], more: readonly WritingSession[]): readonly WritingSession[] {
  if (more.length === 0) return into;
  const byId = new Map(into.map((e) => [e.id, e]));
  let changed = false;
  for (const entry of more) {
    const had = byId.get(entry.id);
    const kept = had ? later(had, entry) : entry;
    if (kept !== had) {
      byId.set(entry.id, kept);
      changed = true;
    }
  }
  return changed ? [...byId.values()] : into;
}

/** Every entry that counts: a device's folded day hides that device's sessions of the day. */
export function countedEntries(entries: readonly WritingSession[]): WritingSession[] {
  const foldedDays = new Set(entries.filter((e) => e.folded).map((e) => `${e.device} ${e.day}`));
  if (foldedDays.size === 0) return [...entries];
  return entries.filter((e) => e.folded || !foldedDays.has(`${e.device} ${e.day}`));
}

const minutesOf = (e: WritingSession) => e.minutes ?? Math.round((e.end - e.start) / 60_000);

/** One device's entries with those begun before `now - FOLD_AFTER_MS` folded into day totals. */
export function foldOld(entries: readonly WritingSession[], now: number): readonly WritingSession[] {
  const limit = now - FOLD_AFTER_MS;
  if (!entries.some((e) => !e.folded && e.start < limit)) return entries;
  const days = new Map<string, WritingSession>();
  const kept: WritingSession[] = [];
  for (const e of countedEntries(entries)) {
    if (e.folded) {
      // Its day's sessions are hidden by it already, so it stands alone.
      days.set(e.id, e);
      continue;
    }
    if (e.start >= limit) {
      kept.push(e);
      continue;
    }
    const id = `day:${e.device}:${e.day}`;
    const total = days.get(id) ?? { id, device: e.device, day: e.day, start: e.start, end: e.end, book: '', items: [], added: 0, removed: 0, minutes: 0, folded: true as const };
    const goal = e.goal ?? total.goal;
    days.set(id, {
      ...total,
      start: Math.min(total.start, e.start),
      end: Math.max(total.end, e.end),
      added: total.added + e.added,
      removed: total.removed + e.removed,
      minutes: (total.minutes ?? 0) + minutesOf(e),
      ...(goal !== undefined ? { goal } : {}),
    });
  }
  return [...kept, ...days.values()];
}

export { minutesOf };
