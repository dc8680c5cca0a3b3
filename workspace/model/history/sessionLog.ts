// One owner's writing log on this device: sessions of writing, each with the words
// added and removed. A session starts with the first write after a rest of five
// minutes (or on a new day, or in another book) and ends after five idle minutes.
// Entries are values; this device only ever changes its own, and only while open.
import { uuid } from '../helpers';

/** A rest this long ends a session. */
export const SESSION_IDLE_MS = 5 * 60_000;
/** A session shorter than this that added no words is dropped as a slip, not writing. */
export const SHORT_SESSION_MS = 60_000;
/** One hand-over that adds more words than this was pasted, not written; it is shown apart. */
export const PASTE_WORDS = 2000;

export interface WritingSession {
  id: string;
  device: string;
  /** The writer's calendar date when the session began, in the time zone of that moment. */
  day: string;
  start: number;
  end: number;
  book: string;
  items: string[];
  added: number;
  removed: number;
  /** Words that arrived in one large paste; never counted as written. */
  pasted?: number;
  /** Present on a day's total that older sessions of this device were folded into. */
  folded?: true;
  /** Minutes written, for folded totals (a session's own are its span). */
  minutes?: number;
  /** The daily goal when the session was written; a day without one counts for a streak when words were added. */
  goal?: number;
}

/** One hand-over of the editor, as the log needs it. */
export interface Write {
  book: string;
  item: string;
  added: number;
  removed: number;
  /** The change undid earlier text of the writer's: it nets out against the session. */
  undo?: boolean;
  /** The daily goal at the time. */
  goal?: number;
}

/** The writer's calendar date of a moment, in the device's time zone at that moment. */
export function localDay(t: number): string {
  const d = new Date(t);
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

export interface SessionClock {
  now: number;
  day: (t: number) => string;
}

/** Whether an open session takes a write made at `now`. */
function continues(open: WritingSession | null, write: Write, clock: SessionClock): open is WritingSession {
  return (
    open !== null &&
    clock.now - open.end < SESSION_IDLE_MS &&
    open.book === write.book &&
    clock.day(clock.now) === open.day
  );
}

/** A session worth keeping: it added words, pasted some, or lasted a minute. */
export function worthKeeping(session: WritingSession): boolean {
  return session.added > 0 || (session.pasted ?? 0) > 0 || session.end - session.start >= SHORT_SESSION_MS;
}

export interface WriteResult {
  /** The session that now takes writes. */
  open: WritingSession;
  /** A session this write ended, to be kept when worth keeping. */
  closed: WritingSession | null;
}

/** Adds one write to the open session, or ends it and begins another. */
export function noteWrite(open: WritingSession | null, write: Write, device: string, clock: SessionClock): WriteResult {
  let closed: WritingSession | null = null;
  let session: WritingSession;
  if (continues(open, write, clock)) {
    session = open;
  } else {
    closed = open;
    session = {
      id: uuid(),
      device,
      day: clock.day(clock.now),
      start: clock.now,
      end: clock.now,
      book: write.book,
      items: [],
      added: 0,
      removed: 0,
    };
  }
  let { added, removed } = session;
  let pasted = session.pasted ?? 0;
  if (write.undo) {
    // Undoing one's own words takes them back from the session; it is never new writing.
    added = Math.max(0, added - write.removed);
    removed = Math.max(0, removed - write.added);
  } else {
    if (write.added > PASTE_WORDS) pasted += write.added;
    else added += write.added;
    removed += write.removed;
  }
  const items = session.items.includes(write.item) ? session.items : [...session.items, write.item];
  const next: WritingSession = { ...session, end: clock.now, items, added, removed };
  if (pasted > 0) next.pasted = pasted;
  if (write.goal !== undefined) next.goal = write.goal;
  return { open: next, closed };
}

/** The open session once it has rested long enough to be over, else null. */
export function isOver(open: WritingSession | null, clock: SessionClock): boolean {
  return open !== null && (clock.now - open.end >= SESSION_IDLE_MS || clock.day(clock.now) !== open.day);
}
