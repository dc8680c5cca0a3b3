// The figures the goal tab draws from the merged history: words per day, the
// streaks, the year's heat map, a book's days and the CSV of the whole log.
// Pure, and one pass over the entries, so a year of sessions costs little.
import { countedEntries, minutesOf } from './logMerge';
import type { WritingSession } from './sessionLog';

export interface DayFigures {
  day: string;
  added: number;
  removed: number;
  minutes: number;
  pasted: number;
  /** The goal of the day's last session that had one. */
  goal?: number;
}

const DAY_MS = 24 * 3600_000;

/** Calendar arithmetic on YYYY-MM-DD texts, in UTC so that no time zone moves a day. */
export function addDays(day: string, n: number): string {
  return new Date(Date.parse(`${day}T00:00:00Z`) + n * DAY_MS).toISOString().slice(0, 10);
}

export function weekday(day: string): number {
  // Monday 0 … Sunday 6.
  return (new Date(`${day}T00:00:00Z`).getUTCDay() + 6) % 7;
}

export function empty(day: string): DayFigures {
  return { day, added: 0, removed: 0, minutes: 0, pasted: 0 };
}

/** Totals by day, of one book when `book` is given. */
export function dailyFigures(entries: readonly WritingSession[], book?: string): Map<string, DayFigures> {
  const days = new Map<string, DayFigures>();
  const goalAt = new Map<string, number>();
  for (const e of countedEntries(entries)) {
    if (book !== undefined && e.book !== book) continue;
    const d = days.get(e.day) ?? empty(e.day);
    d.added += e.added;
    d.removed += e.removed;
    d.minutes += minutesOf(e);
    d.pasted += e.pasted ?? 0;
    if (e.goal !== undefined && e.end >= (goalAt.get(e.day) ?? -1)) {
      d.goal = e.goal;
      goalAt.set(e.day, e.end);
    }
    days.set(e.day, d);
  }
  return days;
}

/** The `count` days up to `today`, oldest first. */
export function lastDays(days: Map<string, DayFigures>, today: string, count: number): DayFigures[] {
  const out: DayFigures[] = [];
  for (let i = count - 1; i >= 0; i--) {
    const day = addDays(today, -i);
    out.push(days.get(day) ?? empty(day));
  }
  return out;
}

/** Weeks (Monday first) up to the week of `today`, oldest first; `day` names each week's Monday. */
export function lastWeeks(days: Map<string, DayFigures>, today: string, count: number): DayFigures[] {
  const monday = addDays(today, -weekday(today));
  const out: DayFigures[] = [];
  for (let w = count - 1; w >= 0; w--) {
    const start = addDays(monday, -7 * w);
    const week = empty(start);
    for (let i = 0; i < 7; i++) {
      const d = days.get(addDays(start, i));
      if (!d) continue;
      week.added += d.added;
      week.removed += d.removed;
      week.minutes += d.minutes;
      week.pasted += d.pasted;
    }
    out.push(week);
  }
  return out;
}

/** A day met its goal; a day written without a goal counts when words were added. */
export function metGoal(d: DayFigures | undefined): boolean {
  if (!d || d.added <= 0) return false;
  return d.goal === undefined || d.goal <= 0 || d.added >= d.goal;
}

export interface Streaks {
  current: number;
  longest: number;
}

/** Runs of days that met the goal. Today not met yet does not break the current run. */
export function streaks(days: Map<string, DayFigures>, today: string): Streaks {
  const met = [...days.values()].filter(metGoal).map((d) => d.day).sort();
  let longest = 0;
  let run = 0;
  let previous = '';
  for (const day of met) {
    run = previous !== '' && addDays(previous, 1) === day ? run + 1 : 1;
    longest = Math.max(longest, run);
    previous = day;
  }
  let current = 0;
  let day = metGoal(days.get(today)) ? today : addDays(today, -1);
  while (metGoal(days.get(day))) {
    current++;
    day = addDays(day, -1);
  }
  return { current, longest };
}

/** The heat map's level of a day, 0 to 4, against the goal (or 500 words without one). */
export function heatLevel(d: DayFigures | undefined, goal: number): number {
  if (!d || d.added <= 0) return 0;
  const share = d.added / Math.max(1, d.goal ?? goal);
  return share >= 1 ? 4 : share >= 0.5 ? 3 : share >= 0.25 ? 2 : 1;
}

/** The last 53 weeks as columns of seven days (Monday first); days after today are null. */
export function yearGrid(today: string): (string | null)[][] {
  const monday = addDays(today, -weekday(today));
  const columns: (string | null)[][] = [];
  for (let w = 52; w >= 0; w--) {
    const start = addDays(monday, -7 * w);
    const column: (string | null)[] = [];
    for (let i = 0; i < 7; i++) {
      const day = addDays(start, i);
      column.push(day > today ? null : day);
    }
    columns.push(column);
  }
  return columns;
}

const CSV_HEADER = ['session', 'device', 'date', 'start', 'end', 'book', 'items', 'words added', 'words removed', 'pasted', 'minutes'];

function cell(value: string | number): string {
  const text = String(value);
  // A cell a spreadsheet would read as a formula is kept as text.
  const safe = /^[=+\-@\t\r]/.test(text) ? `'${text}` : text;
  return /[",\n\r]/.test(safe) ? `"${safe.replace(/"/g, '""')}"` : safe;
}

/** One row per session (or folded day), oldest first, with a header row. */
export function historyCsv(entries: readonly WritingSession[], bookTitle: (id: string) => string): string {
  const rows = [CSV_HEADER];
  const sorted = countedEntries(entries).sort((a, b) => a.start - b.start);
  for (const e of sorted) {
    rows.push([
      e.id,
      e.device,
      e.day,
      new Date(e.start).toISOString(),
      new Date(e.end).toISOString(),
      e.book ? bookTitle(e.book) : '',
      String(e.items.length),
      String(e.added),
      String(e.removed),
      String(e.pasted ?? 0),
      String(minutesOf(e)),
    ]);
  }
  return rows.map((r) => r.map(cell).join(',')).join('\r\n') + '\r\n';
}
