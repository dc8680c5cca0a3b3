// Where a keystroke's main-thread time goes, on the three pages the editor benchmark
// types in (plain CodeMirror, the manuscript editor alone, the writing screen), read
// from a Chromium trace: the processor time of the key's own task and of the rest of
// its turn (the frame that draws it and anything else until the next key), split by
// kind of work. Run it by hand: `node bench/keystrokeCost.mjs` after `make web`.
// KEYS (60), PLACES (start,middle,end) and PAGES (baseline,alone,app) narrow a run;
// READABLE=1 builds the script unminified, so that its functions keep their names;
// WEB_BUILD names another build of the workspace to compare (dist/web by default).
import { execFileSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { startServer } from '../scripts/serve.mjs';
import { launchChromium } from '../scripts/chromium.mjs';
import { buildPages, chapter, openInWorkspace, openOnPage, placeCaret } from './editorPages.mjs';

const KEYS = Number(process.env.KEYS ?? 60);
const PLACES = (process.env.PLACES ?? 'start,middle,end').split(',');
const PAGES = (process.env.PAGES ?? 'baseline,alone,app').split(',');
const READABLE = process.env.READABLE === '1';
const CATEGORIES = 'devtools.timeline,disabled-by-default-devtools.timeline,blink.user_timing,blink';
const root = fileURLToPath(new URL('..', import.meta.url));

/** The kind of work a trace event's own time counts as. */
function kind(event, pageName) {
  const name = event.name;
  if (name === 'FunctionCall' || name.startsWith('V8.') || name === 'RunMicrotasks' || name.endsWith('GC')) {
    const url = event.args?.data?.url ?? '';
    // The writing screen loads the editor as a chunk of its own; the rest is the page's.
    return /\/index-[^/]*\.js$/.test(url) && pageName === 'app' ? 'script: page' : 'script: editor';
  }
  if (name === 'EventDispatch') return 'event dispatch';
  if (/recalcStyle|UpdateLayoutTree|rebuildLayoutTree|updateStyle|StyleInvalidat/i.test(name)) return 'style';
  if (/Layout|InlineNode|Shape/.test(name)) return 'layout';
  if (/Selection|TypingCommand|Editor::|SpellCheck|HitTest/.test(name)) return 'editing, selection';
  if (/Paint|Commit|Compositing|Layeriz|Layer|Raster/.test(name)) return 'paint, compositing';
  if (name === 'FireAnimationFrame' || name === 'TimerFire' || name === 'FireIdleCallback') return 'script: editor';
  return 'other';
}

/** Each event's own processor time (its time less its children's), summed by kind. */
function ownTimes(events, pageName) {
  const out = new Map();
  const stack = [];
  const time = (e) => (e.tdur ?? e.dur) / 1000;
  for (const e of events) {
    while (stack.length && stack[stack.length - 1].end <= e.ts) stack.pop();
    const parent = stack[stack.length - 1];
    const k = kind(e, pageName);
    out.set(k, (out.get(k) ?? 0) + time(e));
    if (parent) out.set(parent.k, (out.get(parent.k) ?? 0) - time(e));
    stack.push({ end: e.ts + e.dur, k });
  }
  return out;
}

function keystrokeCosts(events, pageName) {
  const mains = new Set(events.filter((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  const dispatches = new Map();
  for (const e of events) {
    const thread = `${e.pid}:${e.tid}`;
    if (e.ph === 'X' && mains.has(thread) && e.name === 'EventDispatch') dispatches.set(thread, (dispatches.get(thread) ?? 0) + 1);
  }
  const main = [...dispatches].sort((a, b) => b[1] - a[1])[0][0];
  const mine = events.filter((e) => `${e.pid}:${e.tid}` === main && e.ph === 'X' && e.dur !== undefined).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const tasks = mine.filter((e) => e.name === 'RunTask');
  const keyTasks = mine
    .filter((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'keydown')
    .map((key) => tasks.find((t) => t.ts <= key.ts && key.ts <= t.ts + t.dur))
    .filter(Boolean);
  const costs = [];
  for (let i = 0; i + 1 < keyTasks.length; i++) {
    const task = keyTasks[i];
    const inTask = mine.filter((e) => e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur);
    const rest = mine.filter((e) => e.ts >= task.ts + task.dur && e.ts < keyTasks[i + 1].ts);
    costs.push({ key: ownTimes(inTask, pageName), rest: ownTimes(rest, pageName) });
  }
  return costs;
}

async function costsAt(page, pageName) {
  const out = {};
  for (const place of PLACES) {
    await placeCaret(page, place);
    const cdp = await page.context().newCDPSession(page);
    const events = [];
    cdp.on('Tracing.dataCollected', (e) => events.push(...e.value));
    await cdp.send('Tracing.start', { categories: CATEGORIES, transferMode: 'ReportEvents' });
    for (let i = 0; i < KEYS; i++) {
      await page.keyboard.type(i % 12 === 11 ? ' ' : 'w');
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
    }
    const complete = new Promise((done) => cdp.once('Tracing.tracingComplete', done));
    await cdp.send('Tracing.end');
    await complete;
    await cdp.detach();
    out[place] = keystrokeCosts(events, pageName);
  }
  return { costs: out };
}

const sum = (map) => [...map.values()].reduce((a, b) => a + b, 0);
const at = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];

function print(name, costs) {
  for (const [place, keys] of Object.entries(costs)) {
    const totals = keys.map((k) => sum(k.key)).sort((a, b) => a - b);
    const turns = keys.map((k) => sum(k.key) + sum(k.rest)).sort((a, b) => a - b);
    console.log(
      `${name}, ${place}: key's task p50 ${at(totals, 0.5).toFixed(2)} ms, p95 ${at(totals, 0.95).toFixed(2)} ms; whole turn p50 ${at(turns, 0.5).toFixed(2)} ms, p95 ${at(turns, 0.95).toFixed(2)} ms (${keys.length} keys)`,
    );
    const kinds = new Set(keys.flatMap((k) => [...k.key.keys(), ...k.rest.keys()]));
    const mean = (part, k) => keys.reduce((s, key) => s + (key[part].get(k) ?? 0), 0) / keys.length;
    const rows = [...kinds].map((k) => [k, mean('key', k), mean('rest', k)]).sort((a, b) => b[1] + b[2] - a[1] - a[2]);
    for (const [k, key, rest] of rows) console.log(`  ${k.padEnd(20)} key's task ${key.toFixed(3)} ms, rest of the turn ${rest.toFixed(3)} ms (means)`);
  }
}

if (READABLE) execFileSync('npx', ['vite', 'build', '--logLevel', 'error', '--minify', 'false', '--outDir', `${root}dist/web-readable`], { cwd: root, stdio: 'inherit' });
const text = chapter(200_000);
const pages = await buildPages({ minify: !READABLE });
const { server, url } = await startServer(pages);
const browser = await launchChromium();
try {
  for (const name of PAGES) {
    const measure = (page) => costsAt(page, name);
    const result =
      name === 'app'
        ? await openInWorkspace(browser, text, measure, READABLE ? 'dist/web-readable' : (process.env.WEB_BUILD ?? 'dist/web'))
        : await openOnPage(browser, `${url}?page=${name === 'baseline' ? 'baseline' : 'manuscript'}`, name === 'baseline' ? 'openBaseline' : 'openManuscript', text, measure);
    print({ baseline: 'plain CodeMirror', alone: 'manuscript editor alone', app: 'writing screen' }[name], result.costs);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(pages, { recursive: true, force: true });
}
