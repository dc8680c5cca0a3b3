import { describe, expect, it } from 'vitest';
import { dailyFigures, historyCsv, lastWeeks, streaks } from './historyFigures';
import { foldOld, FOLD_AFTER_MS, mergeById } from './logMerge';
import type { WritingSession } from './sessionLog';

let n = 0;
function session(day: string, added: number, more: Partial<WritingSession> = {}): WritingSession {
  const start = Date.parse(`${day}T10:00:00Z`);
  return { id: `s${++n}`, device: 'dev-a', day, start, end: start + 30 * 60_000, book: 'b1', items: ['i1'], added, removed: 0, ...more };
}

describe('streaks', () => {
  it.each([
    ['three days met, today not yet', [['2026-12-10', 600], ['2026-12-11', 500], ['2026-12-12', 700], ['2026-12-13', 100]], { current: 3, longest: 3 }],
    ['a day under the goal breaks the run', [['2026-12-09', 600], ['2026-12-10', 200], ['2026-12-11', 600], ['2026-12-13', 600]], { current: 1, longest: 1 }],
    ['a day without a goal counts when words were added', [['2026-12-12', 5, 0], ['2026-12-13', 3, 0]], { current: 2, longest: 2 }],
    ['the goal of that day, not of today, decides', [['2026-12-12', 300, 250], ['2026-12-13', 300, 500]], { current: 1, longest: 1 }],
  ] as [string, [string, number, number?][], object][])('%s', (_name, days, expected) => {
    const entries = days.map(([day, added, goal]) => session(day, added, { goal: goal ?? 500 }));
    expect(streaks(dailyFigures(entries), '2026-12-13')).toEqual(expected);
  });
});

describe('the log kept small and counted once', () => {
  it('sessions older than two years fold into one total per day, and folding again changes nothing', () => {
    const now = Date.parse('2026-12-13T12:00:00Z');
    const old = [session('2024-01-05', 100), session('2024-01-05', 50, { removed: 7 }), session('2024-01-06', 10)];
    const recent = session('2026-12-01', 300);
    const folded = foldOld([...old, recent], now);
    expect(folded).toHaveLength(3);
    expect(foldOld(folded, now)).toBe(folded);
    const days = dailyFigures(folded);
    expect(days.get('2024-01-05')).toMatchObject({ added: 150, removed: 7, minutes: 60 });
    // A device that still holds the old sessions counts them once beside the folded day.
    expect(dailyFigures(mergeById(folded, old)).get('2024-01-05')).toMatchObject({ added: 150 });
    expect(now - old[0].start).toBeGreaterThan(FOLD_AFTER_MS);
  });

  it('a year of daily writing stays well under 200 KB', () => {
    const year = Array.from({ length: 400 }, (_, i) => session(new Date(Date.parse('2026-01-01') + i * 21 * 3600_000).toISOString().slice(0, 10), 800, { items: ['a0000000-0000-4000-8000-000000000001', 'a0000000-0000-4000-8000-000000000002'], book: 'b0000000-0000-4000-8000-000000000001', id: crypto.randomUUID(), device: crypto.randomUUID(), goal: 500 }));
    expect(JSON.stringify(year).length).toBeLessThan(200_000);
  });

  it('weeks sum their days, Monday first', () => {
    const weeks = lastWeeks(dailyFigures([session('2026-12-07', 10), session('2026-12-13', 5), session('2026-12-06', 1)]), '2026-12-13', 2);
    expect(weeks.map((w) => [w.day, w.added])).toEqual([['2026-11-30', 1], ['2026-12-07', 15]]);
  });
});

describe('the CSV', () => {
  it('has a header row, one row per session, and keeps titles that look like formulas as text', () => {
    const csv = historyCsv([session('2026-12-13', 12), session('2026-12-12', 3)], () => '=HYPERLINK("x"), "quoted"');
    const rows = csv.trim().split('\r\n');
    expect(rows[0]).toBe('session,device,date,start,end,book,items,words added,words removed,pasted,minutes');
    expect(rows).toHaveLength(3);
    expect(rows[1]).toContain('2026-12-12');
    expect(rows[1]).toContain(`"'=HYPERLINK(""x""), ""quoted"""`);
  });
});
