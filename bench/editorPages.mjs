// The pages the editor benchmarks type in: the workspace's writing screen, plain
// CodeMirror and the manuscript editor alone, each holding one long chapter.
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { startServer } from '../scripts/serve.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const root = fileURLToPath(new URL('..', import.meta.url));
const HEAD = 'tomewright:platform:v4:guest';

const PICTURE =
  'data:image/svg+xml;base64,' +
  Buffer.from('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40"><rect width="120" height="40" fill="#ccc"/></svg>').toString('base64');

/** A chapter of about `words` words using every construct the preview and the media widgets handle. */
export function chapter(words) {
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

/** Puts the caret at the start, in the middle or at the end of the long text, and checks it is there. */
export async function placeCaret(page, where) {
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

/**
 * The workspace (as built in `webBuild`) with the long text as the first chapter of a
 * new book, focus mode on, opened from the outline; `measure(page)` then runs in it.
 */
export async function openInWorkspace(browser, text, measure, webBuild = 'dist/web') {
  const { server, url } = await startServer(join(root, webBuild));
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
    return { openMs, ...(await measure(page)) };
  } finally {
    await context.close();
    server.close();
  }
}

/** The two benchmark pages (plain CodeMirror and the manuscript editor alone), built into a temporary folder. */
export async function buildPages({ minify = true } = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'tw-editor-bench-'));
  await build({
    configFile: false,
    root: join(here, 'editor-pages'),
    logLevel: 'warn',
    build: {
      outDir: folder,
      emptyOutDir: true,
      minify,
      rollupOptions: {
        input: join(here, 'editor-pages/index.html'),
      },
    },
  });
  return folder;
}

/** One benchmark page with the long text opened by its `open` function; `measure(page)` then runs in it. */
export async function openOnPage(browser, url, open, text, measure) {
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
    return { openMs, ...(await measure(page)) };
  } finally {
    await context.close();
  }
}
