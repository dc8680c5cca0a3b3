// Typing latency of the manuscript editor on a 200,000-word chapter (live preview,
// media widgets and focus mode on) against plain CodeMirror with the Markdown
// language alone in the same column, face and size, both in Debian's Chromium; also the time to open the chapter
// and the longest frame while scrolling through it. The editor is measured alone
// (the module on a page of its own) and inside the workspace, where every
// keystroke also goes through the store.
import { rmSync } from 'node:fs';
import { startServer } from '../scripts/serve.mjs';
import { launchChromium } from '../scripts/chromium.mjs';
import { traceTasks } from './mainThreadTrace.mjs';
import { buildPages, chapter, openInWorkspace, openOnPage, placeCaret } from './editorPages.mjs';

const WORDS = 200_000;
const KEYS = Number(process.env.BENCH_KEYS ?? 120);
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 3);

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

/** Typing and scrolling in the chapter just opened, once its first layout has settled. */
async function typeAndScroll(page) {
  await page.waitForTimeout(1000);
  return { typing: await measureTyping(page), scrolling: await scrollThrough(page) };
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
    baselines.push(await openOnPage(browser, url + '?page=baseline', 'openBaseline', text, typeAndScroll));
    alone.push(await openOnPage(browser, url + '?page=manuscript', 'openManuscript', text, typeAndScroll));
    app.push(await openInWorkspace(browser, text, typeAndScroll));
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
