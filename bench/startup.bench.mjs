// Start-up with a writer's large library (twenty books of forty chapters, ten
// versions each) beside an empty one, in Chromium and in the desktop program's
// WebKitGTK: from the start of the page's load to the frame that shows the
// shelf, wall and main-thread time; opening a book of forty chapters; and the
// heap after start-up beside that of a library holding the open book alone.
import { build } from 'esbuild';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../scripts/serve.mjs';
import { launchChromium } from '../scripts/chromium.mjs';
import { startTestShell, testShellBuilt } from './testShell.mjs';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const out = mkdtempSync(join(tmpdir(), 'tw-bench-startup-'));
await build({ entryPoints: [here('./startup/seed-page.ts')], bundle: true, format: 'iife', outfile: join(out, 'seed.js'), logLevel: 'error' });
const bundle = readFileSync(join(out, 'seed.js'), 'utf8');

const MARK = 'tomewright:shelf-drawn';
const ROUNDS = 3;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => (x === undefined ? 'n/a' : `${x.toFixed(1)} ms`);
const mb = (x) => `${(x / 1e6).toFixed(1)} MB`;

/**
 * From the click on a card's "continue" to the frame after the editor appeared;
 * then back to the shelf (saved), so that the next start shows the shelf again.
 */
const OPEN_BOOK = `new Promise((done) => {
  const start = performance.now();
  document.querySelector('.book-card .continue-link').click();
  const back = (took) => {
    document.querySelector('.title-button').click();
    const saved = () => (document.querySelector('.book-card') && !document.querySelector('.cm-content') ? window.tomewrightFlush().then(() => done(took)) : requestAnimationFrame(saved));
    saved();
  };
  const wait = () => (document.querySelector('.cm-content') ? requestAnimationFrame(() => setTimeout(() => back(performance.now() - start), 0)) : requestAnimationFrame(wait));
  wait();
})`;

function report(engine, figures) {
  const { empty, large, one } = figures;
  console.log(`${engine}:`);
  console.log(`  start-up to the drawn shelf, large library (${mb(large.bytes)}): wall ${ms(large.wall)}, main thread ${ms(large.main)}` +
    `; empty library: wall ${ms(empty.wall)}, main thread ${ms(empty.main)}`);
  const more = (a, b) => (a === undefined || b === undefined ? 'n/a' : `${(a - b).toFixed(1)} ms`);
  console.log(`  what the large library adds to the empty one's start-up: wall ${more(large.wall, empty.wall)}, main thread ${more(large.main, empty.main)} (goal: ≤ ${figures.goal} ms wall)`);
  console.log(`  opening a book of ${large.chapters} items from the shelf of the large library: ${ms(large.open)}; of a library holding that book alone: ${ms(one.open)} (goal: ≤ 50 ms)`);
  if (large.heapOpen !== undefined) {
    console.log(`  heap after start-up: large library ${mb(large.heap)}, empty library ${mb(empty.heap)}; with the book open: large ${mb(large.heapOpen)} vs that book alone ${mb(one.heapOpen)}` +
      ` (ratio ${(large.heapOpen / one.heapOpen).toFixed(2)}, goal: ≤ 1.5)`);
  }
}

// ---- Chromium ----
async function chromiumRun() {
  const { server, url } = await startServer(here('../dist/web'));
  const browser = await launchChromium();
  try {
    const context = await browser.newContext({ bypassCSP: true, locale: 'en-US', viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const taskMs = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value * 1000;
    const heap = async () => {
      await cdp.send('HeapProfiler.collectGarbage');
      return (await cdp.send('Runtime.getHeapUsage')).usedSize;
    };
    await page.goto(url);
    await page.locator('#root button').first().waitFor();
    const figures = { goal: 100 };
    for (const kind of ['empty', 'one', 'large']) {
      await page.evaluate(bundle);
      const seeded = await page.evaluate((k) => window.seedLibrary(k), kind);
      const walls = [];
      const mains = [];
      const opens = [];
      let heapAfter = 0;
      let heapOpen;
      for (let r = 0; r < ROUNDS + 1; r++) {
        const before = await taskMs();
        await page.reload();
        await page.waitForFunction((mark) => performance.getEntriesByName(mark).length > 0, MARK, { polling: 20, timeout: 120_000 });
        const after = await taskMs();
        const wall = await page.evaluate((mark) => performance.getEntriesByName(mark)[0].startTime, MARK);
        // The first round warms the engine and its caches up.
        if (r === 0) continue;
        walls.push(wall);
        mains.push(after >= before ? after - before : after);
        heapAfter = await heap();
        if (kind !== 'empty') {
          await page.evaluate(() => document.querySelector('.book-card .continue-link').click());
          await page.locator('.cm-content').waitFor();
          heapOpen = await heap();
          await page.locator('.title-button').click();
          await page.locator('.book-card').first().waitFor();
          opens.push(await page.evaluate(OPEN_BOOK));
        }
      }
      figures[kind] = { ...seeded, wall: median(walls), main: median(mains), open: opens.length ? median(opens) : undefined, heap: heapAfter, heapOpen };
    }
    await page.evaluate(bundle);
    await page.evaluate(() => window.seedLibrary('empty'));
    return figures;
  } finally {
    await browser.close();
    server.close();
  }
}

report('Chromium', await chromiumRun());

// ---- WebKitGTK, through the desktop program's test build ----

/** Parent pid and the main thread's CPU time in ms of a process, from /proc. */
function procStat(pid) {
  const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const close = text.lastIndexOf(')');
  const comm = text.slice(text.indexOf('(') + 1, close);
  const fields = text.slice(close + 2).split(' ');
  return { comm, ppid: Number(fields[1]), cpuMs: ((Number(fields[11]) + Number(fields[12])) * 1000) / 100 };
}

function descendants(root) {
  const all = readdirSync('/proc').filter((d) => /^\d+$/.test(d)).map(Number);
  const stats = new Map();
  for (const pid of all) {
    try {
      stats.set(pid, procStat(pid));
    } catch {}
  }
  const out = [];
  const walk = (pid) => {
    for (const [child, s] of stats) if (s.ppid === pid) (out.push({ pid: child, ...s }), walk(child));
  };
  walk(root);
  return out;
}

/** The main thread's CPU time of the web process alone. */
const mainThreadMs = (pid) => {
  const text = readFileSync(`/proc/${pid}/task/${pid}/stat`, 'utf8');
  const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / 100;
};

async function webkitRun() {
  const shell = startTestShell();
  const value = async (js) => {
    const answer = await shell.request({ js });
    if (!answer.ok) throw new Error(answer.error);
    return answer.value;
  };
  const until = async (js, what) => {
    for (let i = 0; ; i++) {
      const answer = await shell.request({ js });
      if (answer.ok && answer.value !== null && answer.value !== false) return answer.value;
      if (i > 6000) throw new Error(`the desktop program never showed ${what}`);
      await new Promise((r) => setTimeout(r, 20));
    }
  };
  try {
    await until("return !!document.querySelector('#root button');", 'its page');
    const web = descendants(shell.pid).find((p) => p.comm.startsWith('WebKitWebProces'));
    const figures = { goal: 150 };
    for (const kind of ['empty', 'one', 'large']) {
      const seeded = await value(`${bundle}\nreturn await window.seedLibrary(${JSON.stringify(kind)});`);
      const walls = [];
      const mains = [];
      const opens = [];
      for (let r = 0; r < ROUNDS + 1; r++) {
        const origin = await value('return performance.timeOrigin;');
        const before = web ? mainThreadMs(web.pid) : 0;
        await value('setTimeout(() => location.reload(), 0); return true;');
        const wall = await until(
          `if (performance.timeOrigin === ${origin}) return null; const e = performance.getEntriesByName('${MARK}')[0]; return e ? e.startTime : null;`,
          'the shelf',
        );
        const after = web ? mainThreadMs(web.pid) : undefined;
        if (r === 0) continue;
        walls.push(wall);
        if (after !== undefined) mains.push(after - before);
        if (kind !== 'empty') opens.push(await value(`return await ${OPEN_BOOK};`));
      }
      figures[kind] = { ...seeded, wall: median(walls), main: mains.length ? median(mains) : undefined, open: opens.length ? median(opens) : undefined };
    }
    await value(`${bundle}\nreturn await window.seedLibrary('empty');`);
    return figures;
  } finally {
    shell.close();
  }
}

if (testShellBuilt()) {
  report('WebKitGTK (desktop program; main thread as the web process\'s CPU time, 10 ms steps, with the polling)', await webkitRun());
} else {
  console.log('(desktop program not built: make shell-build, then the WebKitGTK figures follow)');
}
rmSync(out, { recursive: true, force: true });
