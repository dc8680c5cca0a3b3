// Typing in a large library in Debian's Chromium: the longest stretch the page's
// main thread is held while the writer types (and the library is saved), in a
// library of 20 books of 40 chapters of 2,000 words with 10 versions each,
// beside the same typing in a library of one such book without versions, in the same run.
import { fileURLToPath } from 'node:url';
import { startServer } from '../scripts/serve.mjs';
import { build } from 'esbuild';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../scripts/chromium.mjs';
import { seedGuest } from './seedGuest.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const KEYSTROKES = 75; // about three seconds of typing at 40 ms a key
const LONG_TASK = 50;

const saved = (page) => page.waitForFunction(() => document.querySelector('.save-status')?.textContent === 'Saved', null, { timeout: 120_000 });

async function typingFigure(browser, url, workspace) {
  const page = await browser.newPage({ locale: 'en-US', viewport: { width: 1100, height: 800 } });
  try {
    await page.goto(url);
    await page.locator('#root button').first().waitFor();
    await seedGuest(page, workspace);
    // The first load carries the single record over to pieces; the second is how a writer opens it every day.
    await page.reload();
    await page.locator('.cm-content').waitFor({ timeout: 120_000 });
    await saved(page);
    await page.reload();
    await page.locator('.cm-content').waitFor({ timeout: 120_000 });
    await saved(page);

    await page.evaluate(() => {
      const watch = { longest: 0, long: 0, ticking: true };
      new PerformanceObserver((list) => (watch.long += list.getEntries().length)).observe({ type: 'longtask' });
      let last = performance.now();
      const tick = () => {
        const now = performance.now();
        watch.longest = Math.max(watch.longest, now - last);
        last = now;
        if (watch.ticking) setTimeout(tick, 0);
      };
      setTimeout(tick, 0);
      window.__typingWatch = watch;
    });
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+End');
    for (let i = 0; i < KEYSTROKES; i++) await page.keyboard.type(i % 5 === 4 ? ' ' : 'w', { delay: 40 });
    await saved(page);
    return await page.evaluate(() => {
      const watch = window.__typingWatch;
      watch.ticking = false;
      return { longest: watch.longest, long: watch.long };
    });
  } finally {
    await page.close();
  }
}

// The model benchmarks' libraries, built here from their source.
const out = mkdtempSync(join(tmpdir(), 'tw-bench-'));
await build({ entryPoints: [`${root}bench/model/library.ts`], bundle: true, platform: 'node', format: 'esm', outfile: join(out, 'library.mjs'), logLevel: 'error' });
const { library } = await import(join(out, 'library.mjs'));
rmSync(out, { recursive: true, force: true });

const { server, url } = await startServer(`${root}dist/web`);
const browser = await launchChromium();
try {
  const baseline = await typingFigure(browser, url, library('one book, 20 chapters'));
  const large = await typingFigure(browser, url, library('large, 20 books x 40 ch x 2000 words x 10 versions'));
  const line = (name, r) =>
    `${name}: longest main-thread stretch ${r.longest.toFixed(1)} ms, ${r.long} tasks over ${LONG_TASK} ms (goal: none)`;
  console.log(`typing ${KEYSTROKES} keys, then the save:`);
  console.log(`  ${line('baseline, one book of 20 chapters of 2,000 words', baseline)}`);
  console.log(`  ${line('20 books of 40 chapters of 2,000 words, 10 versions each', large)}`);
  console.log(`  ratio of the longest stretches, large to baseline: ${(large.longest / Math.max(baseline.longest, 0.1)).toFixed(2)}`);
} finally {
  await browser.close();
  server.close();
}
