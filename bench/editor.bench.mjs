// Typing latency of the manuscript editor on a 200,000-word chapter (live preview,
// media widgets and focus mode on) against plain CodeMirror with the Markdown
// language alone, both in Debian's Chromium; also the time to open the chapter
// and the longest frame while scrolling through it. The editor is measured alone
// (the module on a page of its own) and inside the workspace, where every
// keystroke also goes through the store.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { startServer } from '../scripts/serve.mjs';
import { launchChromium } from '../scripts/chromium.mjs';
import { traceTasks } from './mainThreadTrace.mjs';

const WORDS = 200_000;
const KEYS = Number(process.env.BENCH_KEYS ?? 120);
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 3);
const here = fileURLToPath(new URL('.', import.meta.url));
const root = fileURLToPath(new URL('..', import.meta.url));
const HEAD = 'tomewright:platform:v4:guest';

const PICTURE =
  'data:image/svg+xml;base64,' +
  Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40"><rect width="120" height="40" fill="#ccc"/></svg>').toString('base64');

/** A chapter of about `words` words using every construct the preview and the media widgets handle. */
function chapter(words) {
  const vocabulary = 'the quiet harbour lamps were lit one by one while rain drew long lines across old windows'.split(' ');
  const out = ['# The long chapter', ''];
  let count = 0;
  for (let p = 0; count < words; p++) {
    if (p % 25 === 0) out.push(`## Part ${p / 25 + 1}`, '');
    if (p % 40 === 7) out.push(`![figure ${p}](${PICTURE})`, '');
    if (p % 40 === 17) out.push('$$ \\int_0^1 x^2\\,dx = \\tfrac13 $$', '');
    if (p % 30 === 11) out.push('- [ ] a thing to check', '- [x] a thing done', '- a plain item', '');
    if (p % 30 === 21) out.push('> a quoted line that runs on for a little while', '');
    const words = [];
    for (let w = 0; w < 90; w++) words.push(vocabulary[(p * 7 + w) % vocabulary.length]);
    words[5] = `**${words[5]}**`;
    words[20] = `*${words[20]}*`;
    words[40] = `[${words[40]}](https://example.org/${p})`;
    words[60] = '`code`';
    words[70] = '$x_' + (p % 9) + '^2$';
    out.push(words.join(' '), '');
    count += words.length;
  }
  return out.join('\n');
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function summary(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  return { median: percentile(sorted, 50), p95: percentile(sorted, 95) };
}

// Each keystroke's time from the key event to just after the frame that shows it,
// and its main-thread work: from the key event to the end of the input's handling,
// where the editor's update (and, in the workspace, the store's patch) runs.
async function installProbe(page) {
  await page.evaluate(() => {
    window.__latencies = [];
    window.__work = [];
    let pressed = 0;
    // On the way down, as the editor keeps its input events to itself.
    window.addEventListener(
      'input',
      () => {
        const start = pressed;
        queueMicrotask(() => queueMicrotask(() => window.__work.push(performance.now() - start)));
      },
      true,
    );
    document.addEventListener(
      'keydown',
      (event) => {
        const start = event.timeStamp;
        pressed = performance.now();
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => window.__latencies.push(performance.now() - start);
          channel.port2.postMessage(0);
        });
      },
      true,
    );
  });
}

async function typeAt(page, where) {
  await page.evaluate(() => ((window.__latencies = []), (window.__work = [])));
  const stop = await traceTasks(page);
  for (let i = 0; i < KEYS; i++) {
    await page.keyboard.type(i % 12 === 11 ? ' ' : 'w');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  }
  await page.evaluate(() => new Promise((done) => setTimeout(done, 50)));
  const traced = await stop();
  const samples = await page.evaluate(() => window.__latencies);
  const work = summary(await page.evaluate(() => window.__work));
  // The processor time of each key's task, which the machine's other work does not lengthen.
  const cpu = summary(traced.keystrokes.map((t) => t.cpuMs));
  return { where, ...summary(samples), work, cpu };
}

async function placeCaret(page, where) {
  const content = page.locator('.cm-content');
  if (where === 'start') {
    await content.focus();
    await page.keyboard.press('Control+Home');
  } else if (where === 'end') {
    await content.focus();
    await page.keyboard.press('Control+End');
  } else {
    await page.evaluate(() => {
      const scroller = document.querySelector('.cm-scroller');
      scroller.scrollTop = scroller.scrollHeight / 2;
    });
    await page.waitForTimeout(300);
    const box = await page.locator('.cm-scroller').boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.keyboard.press('End');
  }
  await page.waitForTimeout(300);
  // Every editor must type where it says: an unbound key would leave the caret near the top.
  const at = await page.evaluate(() => {
    const scroller = document.querySelector('.cm-scroller');
    return scroller.scrollTop / Math.max(1, scroller.scrollHeight - scroller.clientHeight);
  });
  const expected = { start: [0, 0.01], middle: [0.3, 0.7], end: [0.99, 1] }[where];
  if (at < expected[0] || at > expected[1]) throw new Error(`the caret is not at the ${where} (scrolled ${at.toFixed(3)} of the way)`);
}

async function measureTyping(page) {
  await installProbe(page);
  const results = [];
  for (const where of ['start', 'middle', 'end']) {
    await placeCaret(page, where);
    results.push(await typeAt(page, where));
  }
  return results;
}

async function scrollThrough(page) {
  return page.evaluate(
    () =>
      new Promise((done) => {
        const scroller = document.querySelector('.cm-scroller');
        scroller.scrollTop = 0;
        let last = performance.now();
        const durations = [];
        const step = () => {
          const now = performance.now();
          durations.push(now - last);
          last = now;
          if (scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2) {
            durations.sort((a, b) => a - b);
            const at = (p) => durations[Math.min(durations.length - 1, Math.floor(p * durations.length))];
            done({ longest: durations[durations.length - 1], p95: at(0.95), p99: at(0.99), frames: durations.length });
            return;
          }
          scroller.scrollTop += Math.round(scroller.clientHeight * 0.9);
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );
}

async function benchApp(browser, text) {
  const { server, url } = await startServer(join(root, 'dist/web'));
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1200, height: 900 } });
  const page = await context.newPage();
  try {
    await page.goto(url);
    await page.getByRole('button', { name: 'New', exact: true }).click();
    await page.locator('[data-template="bos"]').click();
    await page.locator('.cm-content').waitFor();
    await page.getByRole('button', { name: 'Sidebar' }).click();
    await page.getByRole('button', { name: 'Add', exact: true }).click();
    await page.getByRole('button', { name: 'Add chapter' }).click();
    await page.getByRole('button', { name: 'Formatting' }).click();
    await page.getByRole('toolbar').getByRole('button', { name: 'Focus' }).click();
    await page.waitForFunction(() => document.querySelector('.save-status')?.textContent === 'Saved');
    // The long text goes straight into the stored first chapter, as if it had been written before.
    await page.evaluate(
      ([head, body]) =>
        new Promise((done, fail) => {
          const open = indexedDB.open('keyval-store');
          open.onsuccess = () => {
            const tx = open.result.transaction('keyval', 'readwrite');
            const store = tx.objectStore('keyval');
            const get = store.get(head);
            get.onsuccess = () => {
              const ws = get.result;
              const book = ws.books.find((b) => b.id === ws.activeBookId);
              const first = book.items.find((i) => i.kind === 'chapter');
              store.put(body, `${head}:body:${encodeURIComponent(book.id)}/${encodeURIComponent(first.id)}`);
            };
            tx.oncomplete = done;
            tx.onerror = () => fail(tx.error);
          };
        }),
      [HEAD, text],
    );
    await page.reload();
    await page.locator('.cm-content').waitFor();
    await page.locator('.outline-row .row-main').first().waitFor();

    // Opening the long chapter from the outline, the editor module already loaded.
    const openMs = await page.evaluate(
      () =>
        new Promise((done) => {
          const start = performance.now();
          document.querySelector('.outline-row .row-main').click();
          const check = () => {
            const first = document.querySelector('.cm-content .cm-line');
            if (first && first.textContent.includes('The long chapter'))
              requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
            else requestAnimationFrame(check);
          };
          check();
        }),
    );
    return { openMs, ...(await typeAndScroll(page)) };
  } finally {
    await context.close();
    server.close();
  }
}

/** Typing and scrolling in the chapter just opened, once its first layout has settled. */
async function typeAndScroll(page) {
  await page.waitForTimeout(1000);
  return { typing: await measureTyping(page), scrolling: await scrollThrough(page) };
}

async function buildPages() {
  const folder = mkdtempSync(join(tmpdir(), 'tw-editor-bench-'));
  await build({
    configFile: false,
    root: join(here, 'editor-pages'),
    logLevel: 'warn',
    build: {
      outDir: folder,
      emptyOutDir: true,
      rollupOptions: {
        input: join(here, 'editor-pages/index.html'),
      },
    },
  });
  return folder;
}

async function benchPage(browser, url, open, text) {
  const context = await browser.newContext({ viewport: { width: 1200, height: 900 } });
  const page = await context.newPage();
  try {
    await page.goto(url);
    await page.waitForFunction((name) => typeof window[name] === 'function', open);
    const openMs = await page.evaluate(
      ([name, body]) =>
        new Promise((done) => {
          const start = performance.now();
          window[name](body);
          requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0));
        }),
      [open, text],
    );
    return { openMs, ...(await typeAndScroll(page)) };
  } finally {
    await context.close();
  }
}

const fmt = (ms) => `${ms.toFixed(1)} ms`;

const median = (values) => [...values].sort((x, y) => x - y)[Math.floor(values.length / 2)];

/**
 * One editor against the baseline over several rounds. Each round measures both
 * one after the other; the figures are the medians over rounds, so one noisy
 * moment of the machine does not decide a ratio.
 */
function report(name, runs, baselines) {
  let worstP95 = 0;
  let worstRatio = 0;
  let worstWork = 0;
  let worstCpu = 0;
  console.log(`${name}:`);
  for (let i = 0; i < runs[0].typing.length; i++) {
    const pick = (list, get) => median(list.map((r) => get(r.typing[i])));
    const where = runs[0].typing[i].where;
    const a = { median: pick(runs, (t) => t.median), p95: pick(runs, (t) => t.p95) };
    const b = { median: pick(baselines, (t) => t.median), p95: pick(baselines, (t) => t.p95) };
    const ratio = median(runs.map((r, k) => r.typing[i].p95 / baselines[k].typing[i].p95));
    worstP95 = Math.max(worstP95, a.p95);
    worstRatio = Math.max(worstRatio, ratio);
    console.log(`  ${where.padEnd(6)} median ${fmt(a.median)}, p95 ${fmt(a.p95)} | baseline median ${fmt(b.median)}, p95 ${fmt(b.p95)} | p95 ratio ${ratio.toFixed(2)}`);
    const rounds = runs.map((r, k) => r.typing[i].work.p95 / baselines[k].typing[i].work.p95);
    const workRatio = median(rounds);
    worstWork = Math.max(worstWork, workRatio);
    const work = (list, key) => fmt(median(list.map((r) => r.typing[i].work[key])));
    console.log(
      `         main-thread work p50 ${work(runs, 'median')}, p95 ${work(runs, 'p95')} | baseline p50 ${work(baselines, 'median')}, p95 ${work(baselines, 'p95')} | p95 work ratio ${workRatio.toFixed(2)} (rounds ${rounds.map((r) => r.toFixed(2)).join(', ')})`,
    );
    const cpuRounds = runs.map((r, k) => r.typing[i].cpu.p95 / baselines[k].typing[i].cpu.p95);
    const cpuRatio = median(cpuRounds);
    worstCpu = Math.max(worstCpu, cpuRatio);
    const cpu = (list, key) => fmt(median(list.map((r) => r.typing[i].cpu[key])));
    console.log(
      `         processor time of the key's task p50 ${cpu(runs, 'median')}, p95 ${cpu(runs, 'p95')} | baseline p50 ${cpu(baselines, 'median')}, p95 ${cpu(baselines, 'p95')} | p95 ratio ${cpuRatio.toFixed(2)} (rounds ${cpuRounds.map((r) => r.toFixed(2)).join(', ')})`,
    );
  }
  console.log(`  worst p95 keystroke work ratio ${worstWork.toFixed(2)}, in processor time ${worstCpu.toFixed(2)} (goal ≤ 1.2)`);
  console.log(`  worst p95 ${fmt(worstP95)} (goal ≤ 16 ms), worst keystroke to next frame ratio ${worstRatio.toFixed(2)} (goal ≤ 1.1)`);
  console.log(`  open the chapter ${fmt(median(runs.map((r) => r.openMs)))} (baseline ${fmt(median(baselines.map((r) => r.openMs)))})`);
  const frames = (r) => `longest frame ${fmt(r.longest)}, p99 ${fmt(r.p99)}, p95 ${fmt(r.p95)} over ${r.frames} frames`;
  console.log(`  scrolling through it (first round): ${frames(runs[0].scrolling)} | baseline ${frames(baselines[0].scrolling)}`);
}

const text = chapter(WORDS);
const pages = await buildPages();
const { server, url } = await startServer(pages);
const browser = await launchChromium();
try {
  const baselines = [];
  const alone = [];
  const app = [];
  for (let round = 0; round < ROUNDS; round++) {
    baselines.push(await benchPage(browser, url + '?page=baseline', 'openBaseline', text));
    alone.push(await benchPage(browser, url + '?page=manuscript', 'openManuscript', text));
    app.push(await benchApp(browser, text));
  }
  console.log(`chapter: ${WORDS.toLocaleString('en')} words, ${(text.length / 1e6).toFixed(2)} M characters, ${KEYS} keystrokes per place, medians of ${ROUNDS} rounds`);
  console.log('keystroke to next frame; baseline: plain CodeMirror with the Markdown language, measured in each round');
  report('manuscript editor alone (live preview, media widgets, focus mode)', alone, baselines);
  report('manuscript editor in the workspace (the store takes every keystroke)', app, baselines);
} finally {
  await browser.close();
  server.close();
  rmSync(pages, { recursive: true, force: true });
}
