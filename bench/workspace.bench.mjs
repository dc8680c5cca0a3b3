// The writing screen in Debian's Chromium: drawing and scrolling the sidebar for a
// book of 2,000 outline items, a keystroke's way to the word count in the status line,
// and how many outline rows a hundred keystrokes redraw (goal: none).
import { fileURLToPath } from 'node:url';
import { startServer } from '../scripts/serve.mjs';
import { launchChromium } from '../scripts/chromium.mjs';
import { seedGuest } from './seedGuest.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const ITEMS = 2000;

function bigBook() {
  const items = [];
  for (let i = 0; items.length < ITEMS; i++) {
    if (i % 40 === 0) items.push({ id: `p${i}`, kind: 'part', title: `Part ${i / 40 + 1}`, body: '', updated: 1, versions: [] });
    items.push({ id: `c${i}`, kind: 'chapter', title: '', body: `# Chapter ${i + 1}\n\n${'word '.repeat(300)}`, updated: 1, versions: [] });
    if (i % 2 === 0) items.push({ id: `s${i}`, kind: 'chapter', level: 2, title: '', body: `# Scene ${i}\n\n${'word '.repeat(100)}`, updated: 1, versions: [] });
  }
  return { id: 'big', title: 'A long book', author: '', created: 1, activeId: 'c0', items: items.slice(0, ITEMS) };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const { server, url } = await startServer(`${root}dist/web`);
const browser = await launchChromium();
try {
  const page = await browser.newPage({ locale: 'en-US', viewport: { width: 1280, height: 900 } });
  await page.goto(url);
  await page.locator('#root button').first().waitFor();
  const book = bigBook();
  await seedGuest(page, { books: [book], activeBookId: book.id, settings: { lang: 'en' } });
  await page.reload();
  await page.locator('.cm-content').waitFor();
  await page.waitForFunction(() => document.querySelector('.save-status')?.textContent === 'Saved', null, { timeout: 60_000 });

  // Opening the sidebar: from the shortcut to the frame that shows every row.
  const draws = [];
  for (let i = 0; i < 5; i++) {
    draws.push(
      await page.evaluate(
        () =>
          new Promise((done) => {
            const press = () => document.dispatchEvent(new KeyboardEvent('keydown', { key: '\\', code: 'Backslash', ctrlKey: true, bubbles: true }));
            if (document.querySelector('.sidebar')) press();
            requestAnimationFrame(() => {
              const start = performance.now();
              press();
              const wait = () => (document.querySelector('.outline-row') ? requestAnimationFrame(() => setTimeout(() => done(performance.now() - start), 0)) : requestAnimationFrame(wait));
              wait();
            });
          }),
      ),
    );
  }
  const rows = await page.locator('.outline-row').count();
  console.log(`sidebar for a book of ${ITEMS} outline items (${rows} rows drawn): median ${median(draws).toFixed(1)} ms from the shortcut to the drawn frame (goal ≤ 50 ms)`);

  // Scrolling the outline from top to bottom, a screenful per frame.
  const scrolling = await page.evaluate(
    () =>
      new Promise((done) => {
        const scroller = document.querySelector('.outline');
        scroller.scrollTop = 0;
        let last = performance.now();
        const frames = [];
        const step = () => {
          const now = performance.now();
          frames.push(now - last);
          last = now;
          if (scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2) {
            frames.sort((a, b) => a - b);
            done({ longest: frames[frames.length - 1], p95: frames[Math.floor(frames.length * 0.95)], frames: frames.length });
            return;
          }
          scroller.scrollTop += Math.round(scroller.clientHeight * 0.9);
          requestAnimationFrame(step);
        };
        requestAnimationFrame(step);
      }),
  );
  console.log(`scrolling the outline through: longest frame ${scrolling.longest.toFixed(1)} ms, p95 ${scrolling.p95.toFixed(1)} ms over ${scrolling.frames} frames (goal: none over 50 ms)`);

  // A keystroke's way to the word count, and what it redraws in the outline.
  await page.locator('.cm-content').click();
  await page.keyboard.press('Control+End');
  const before = await page.evaluate(() => window.tomewrightRowRenders());
  // Each change of the count is timed from the key that caused it.
  await page.evaluate(() => {
    window.__toCount = [];
    let pressed = 0;
    document.addEventListener('keydown', (event) => (pressed = event.timeStamp), true);
    new MutationObserver(() => window.__toCount.push(performance.now() - pressed)).observe(document.querySelector('.word-count'), {
      characterData: true,
      childList: true,
      subtree: true,
    });
  });
  for (let i = 0; i < 100; i++) {
    await page.keyboard.type(i % 5 === 4 ? ' ' : 'w');
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  }
  const toCount = await page.evaluate(() => window.__toCount);
  const after = await page.evaluate(() => window.tomewrightRowRenders());
  console.log(`keystroke to the new word count in the status line: median ${median(toCount).toFixed(1)} ms over ${toCount.length} changes of the count (the store takes the text when typing rests)`);
  console.log(`outline rows redrawn by 100 keystrokes: ${after - before} (rows whose own count changed; goal 0 for keystrokes that change no title or count)`);
} finally {
  await browser.close();
  server.close();
}
