// The counting rules of the writing history, through the real store: only the
// writer's own typing counts, whatever else changes the text.
import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import { createWorkspaceStore } from '../store';
import { defaultWorkspace } from '../defaults';
import { IDBFactory } from 'fake-indexeddb';
import { createKeyValue } from '../kv';
import type { Book, TextEdit } from '../types';
import { createWritingHistory } from './writingHistory';
import { recordWriting } from './recordWriting';
import { dailyFigures } from './historyFigures';
import { PASTE_WORDS, SESSION_IDLE_MS, type WritingSession } from './sessionLog';
import { mustBeLoaded } from '../helpers';

const words = (n: number, w = 'word') => Array.from({ length: n }, (_, i) => `${w}${i}`).join(' ');

const dailyTotal = (entries: readonly WritingSession[]) => [...dailyFigures(entries).values()].reduce((sum, d) => sum + d.added, 0);

const BOOK = 'b0000000-0000-4000-8000-000000000001';
const ITEM = 'i0000000-0000-4000-8000-000000000001';

function book(body: string): Book {
  return { id: BOOK, title: 'B', author: '', created: 0, activeId: ITEM, items: [{ id: ITEM, kind: 'chapter', title: '', body, updated: 0 }] };
}

// Noon on a December day, in whatever zone the test runs: `day` below decides the writer's zone.
const T0 = Date.UTC(2026, 11, 1, 12, 0, 0);

async function setUp(body = '', zoneHours = 0) {
  let t = T0;
  const factory = new IDBFactory();
  const kv = createKeyValue(() => factory);
  const store = createWorkspaceStore({ media: { put: async () => undefined, get: async () => undefined, delete: async () => undefined } as never, now: () => t, workspace: { ...defaultWorkspace(), books: [book(body)], activeBookId: BOOK } });
  store.setState({ ready: true });
  let zone = zoneHours;
  const day = (at: number) => new Date(at + zone * 3600_000).toISOString().slice(0, 10);
  const history = createWritingHistory({ kv, device: 'dev-a', now: () => t, day });
  const stop = recordWriting(store, history);
  await history.load(null);
  const text = () => mustBeLoaded(store.getState().books[0]).items[0].body;
  const type = (next: string, extra: Partial<TextEdit> = {}) => {
    const base = text();
    let from = 0;
    while (from < Math.min(base.length, next.length) && base[from] === next[from]) from++;
    let tail = 0;
    while (tail < Math.min(base.length, next.length) - from && base[base.length - 1 - tail] === next[next.length - 1 - tail]) tail++;
    store.getState().setBody(ITEM, next, { base, from, toA: base.length - tail, toB: next.length - tail, ...extra });
  };
  const totals = () => [...dailyFigures(history.entries()).values()];
  return {
    store, history, kv, type, text, totals, stop,
    advance: (ms: number) => { t += ms; history.tick(); },
    moveZone: (hours: number) => { zone = hours; },
  };
}

describe('what the writing history counts', () => {
  it.each([
    ['typing on an empty chapter', '', ['one two three'], { added: 3, removed: 0 }],
    ['typing in steps, a word lengthened across hand-overs', 'Start', ['Start wor', 'Start world again'], { added: 2, removed: 0 }],
    ['replacing a sentence counts as writing', 'The cat sat here.', ['The dog ran off.'], { added: 3, removed: 3 }],
    ['typing after the end of a sentence', 'Start writing.', ['Start writing. one', 'Start writing. one two'], { added: 2, removed: 0 }],
    ['mending a typo is no new word', 'teh end', ['the end'], { added: 0, removed: 0 }],
    ['deleting words', 'one two three four', ['one four'], { added: 0, removed: 2 }],
    ['splitting a word makes one more', 'helloworld', ['hello world'], { added: 1, removed: 0 }],
    ['words inside a guide comment do not count', '# T\n\n<!-- guide -->\n\n', ['# T\n\n<!-- guide more words -->\n\n'], { added: 0, removed: 0 }],
  ])('%s', async (_name, start, steps, expected) => {
    const h = await setUp(start);
    for (const s of steps) h.type(s);
    h.advance(61_000);
    expect(h.history.ownEntries()[0]).toMatchObject(expected);
  });

  it('a paste of more than two thousand words is shown apart, a smaller one counts', async () => {
    const h = await setUp('');
    h.type(words(PASTE_WORDS + 1));
    h.type(`${h.text()} ${words(10, 'x')}`);
    expect(h.history.ownEntries()[0]).toMatchObject({ added: 10, pasted: PASTE_WORDS + 1 });
  });

  it('an undo of what was typed nets out within the session', async () => {
    const h = await setUp('Kept words here.');
    h.type('Kept words here. Twelve new words typed just now for a test of undo today.');
    h.type('Kept words here.', { undo: true });
    h.type('Kept here.');
    expect(h.history.ownEntries()[0]).toMatchObject({ added: 0, removed: 1 });
  });

  it('incoming sync, Drive, import, restore and template text are never counted', async () => {
    const h = await setUp('Mine.');
    const s = h.store.getState();
    // A remote body arrives through a patch, as sync and Drive bring it.
    h.store.patch((st) => ({ books: st.books.map((b) => ({ ...b, items: b.items.map((i) => ({ ...i, body: `Mine. ${words(50)}` })) })) }));
    s.restore(ITEM, { t: 0, body: words(300) });
    s.addBook('roman');
    s.addWholeBook({ ...book(words(900)), id: 'c0000000-0000-4000-8000-000000000002' });
    expect(h.history.ownEntries()).toEqual([]);
    expect(h.totals()).toEqual([]);
  });

  it('the editor counts only its own change when the stored text moved under it', async () => {
    const h = await setUp('one two');
    h.store.patch((st) => ({ books: st.books.map((b) => ({ ...b, items: b.items.map((i) => ({ ...i, body: `${words(40)}` })) })) }));
    // The editor still held the old text and typed one word onto it.
    h.store.getState().setBody(ITEM, 'one two three', { base: 'one two', from: 7, toA: 7, toB: 13 });
    expect(h.history.ownEntries()[0]).toMatchObject({ added: 1, removed: 0 });
  });

  it('sessions end after five idle minutes, at midnight, and short empty ones are dropped', async () => {
    const h = await setUp('');
    h.type('a b c');
    h.advance(SESSION_IDLE_MS + 1);
    h.type('a b c d');
    h.advance(SESSION_IDLE_MS + 1);
    // A slip: under a minute, nothing added.
    h.type('a b c');
    h.advance(SESSION_IDLE_MS + 1);
    const own = h.history.ownEntries();
    expect(own.map((e) => e.added)).toEqual([3, 1]);
    expect(new Set(own.map((e) => e.id)).size).toBe(2);
  });

  it('a day belongs to the zone the writer was in, and travelling moves no past day', async () => {
    // 23:00 in UTC-1: still the first of December there.
    const h = await setUp('', -13);
    h.type('one two');
    h.advance(2 * 3600_000);
    expect(h.totals()).toEqual([expect.objectContaining({ day: '2026-11-30', added: 2 })]);
    h.moveZone(+10);
    h.type('one two three');
    h.advance(SESSION_IDLE_MS + 1);
    // Two hours on, ten hours east of UTC: already the next day but one.
    expect(h.totals().map((d) => [d.day, d.added])).toEqual([['2026-11-30', 2], ['2026-12-02', 1]]);
  });

  it('a write past midnight opens a new session on the new day', async () => {
    const h = await setUp('', 11.95);
    h.type('one two');
    h.advance(4 * 60_000);
    h.type('one two three');
    h.advance(SESSION_IDLE_MS + 1);
    expect(h.totals().map((d) => [d.day, d.added])).toEqual([['2026-12-01', 2], ['2026-12-02', 1]]);
  });

  it('two devices writing in the same hour add up, and sending a log twice doubles nothing', async () => {
    const a = await setUp('');
    a.type(words(120));
    const other: WritingSession = { id: 'other-1', device: 'dev-b', day: '2026-12-01', start: T0, end: T0 + 60_000, book: BOOK, items: [ITEM], added: 80, removed: 0 };
    expect(a.history.merge([other])).toBe(true);
    expect(a.history.merge([other, { ...other, added: 70, end: T0 + 30_000 }])).toBe(false);
    // A log from another device never changes this device's entries, the open session included.
    a.history.merge([{ ...a.history.ownEntries()[0], added: 1, end: T0 + 99_999_999 }]);
    expect(a.totals()).toEqual([expect.objectContaining({ day: '2026-12-01', added: 200 })]);
  });

  it('the log survives a reload, the open session included', async () => {
    const a = await setUp('');
    a.type(words(7));
    await a.history.flush();
    const again = createWritingHistory({ kv: a.kv, device: 'dev-a', now: () => T0 + 1000, day: (t) => new Date(t).toISOString().slice(0, 10) });
    await again.load(null);
    expect(again.ownEntries()).toEqual([expect.objectContaining({ added: 7 })]);
  });

  it('its own session sent back by the service during a reload counts once', async () => {
    const a = await setUp('');
    a.type(words(7));
    await a.history.flush();
    const sent = a.history.ownEntries();
    const again = createWritingHistory({ kv: a.kv, device: 'dev-a', now: () => T0 + 1000, day: (t) => new Date(t).toISOString().slice(0, 10) });
    const loading = again.load(null);
    again.merge(sent);
    await loading;
    again.merge(sent);
    expect(dailyTotal(again.entries())).toBe(7);
    // Kept in the log and still open, as a lost write can leave it: still once.
    await again.flush();
    await a.kv.set(`tomewright:history:v1:guest:log:dev-a`, sent);
    const third = createWritingHistory({ kv: a.kv, device: 'dev-a', now: () => T0 + 2000, day: (t) => new Date(t).toISOString().slice(0, 10) });
    await third.load(null);
    expect(dailyTotal(third.entries())).toBe(7);
  });
});
