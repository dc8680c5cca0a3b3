// A year of writing on a 200,000-word book, about 400 sessions from two
// devices: merging the logs, working out the figures and drawing the goal tab's
// history, beside the same work for an empty log.
import { renderToStaticMarkup } from 'react-dom/server';
import { mergeById } from '../../workspace/model/history/logMerge';
import type { WritingSession } from '../../workspace/model/history/sessionLog';
import { WritingHistoryView } from '../../workspace/ui/book/panel/WritingHistoryView';
import type { Book, BookItem } from '../../workspace/model/types';

const DAY = 24 * 3600_000;
const today = '2026-12-13';
const end = Date.parse(`${today}T20:00:00Z`);

function book(): Book {
  const items: BookItem[] = [];
  const paragraph = 'The lamp burned low over the harbour while the keeper wrote his log. '.repeat(20);
  for (let i = 0; i < 80; i++) items.push({ id: `item-${i}`, kind: 'chapter', title: '', body: `# Chapter ${i}\n\n${paragraph.repeat(10)}`, updated: 0 });
  return { id: 'book-1', title: 'Harbour', author: '', created: 0, items, activeId: 'item-0' };
}

function yearOfSessions(): WritingSession[][] {
  const devices: WritingSession[][] = [[], []];
  for (let i = 0; i < 400; i++) {
    const start = end - Math.floor((i * 365 * DAY) / 400) - (i % 7) * 3600_000;
    const device = i % 2;
    devices[device].push({
      id: `s-${i}`,
      device: `dev-${device}`,
      day: new Date(start).toISOString().slice(0, 10),
      start,
      end: start + (20 + (i % 40)) * 60_000,
      book: 'book-1',
      items: [`item-${i % 80}`, `item-${(i + 1) % 80}`],
      added: 300 + ((i * 37) % 900),
      removed: (i * 13) % 120,
      goal: 500,
    });
  }
  return devices;
}

function draw(logs: WritingSession[][], b: Book): number {
  const t0 = performance.now();
  let all: readonly WritingSession[] = [];
  for (const log of logs) all = mergeById(all, log);
  const html = renderToStaticMarkup(<WritingHistoryView lang="en" book={b} entries={all} goal={500} today={today} />);
  if (html.length === 0) throw new Error('nothing drawn');
  return performance.now() - t0;
}

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

const b = book();
const year = yearOfSessions();
const json = JSON.stringify(year.flat());
const runs = 15;
// A first run of each warms the code, as the page's first opening of the tab does not count twice.
draw([[], []], b);
draw(year, b);
const empty: number[] = [];
const full: number[] = [];
for (let i = 0; i < runs; i++) {
  empty.push(draw([[], []], b));
  full.push(draw(year, b));
}
const e = median(empty);
const f = median(full);
console.log(`a year of history (400 sessions, ${(json.length / 1024).toFixed(0)} KiB of log) merged, counted and drawn: median ${f.toFixed(1)} ms over ${runs} runs (limit 100 ms)`);
console.log(`  baseline, an empty log drawn: median ${e.toFixed(1)} ms; ratio ${(f / Math.max(0.001, e)).toFixed(1)}`);
