// The manuscript editor in the plain book view of the built web edition.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { guestRecord, startApp, type App } from './harness';

let app: App;
beforeAll(async () => {
  app = await startApp();
});
afterAll(() => app.close());

interface StoredItem {
  id: string;
  body: string;
}
interface StoredBook {
  id: string;
  lang?: string;
  activeId: string;
  items: StoredItem[];
  mark?: { item: string; pos: number };
}
interface Stored {
  books: StoredBook[];
  activeBookId: string;
}

/** Reads or rewrites the guest's Workspace record in the page's own database. */
const record = async (page: Page, replace?: Stored): Promise<Stored> => (await guestRecord(page, replace))!;

const saved = (page: Page) => expect.poll(() => page.locator('.save-status').textContent()).toBe('Saved');

async function storedBody(page: Page): Promise<string> {
  await saved(page);
  const ws = await record(page);
  const book = ws.books.find((b) => b.id === ws.activeBookId)!;
  return book.items.find((i) => i.id === book.activeId)!.body;
}

/** A new book whose open chapter holds `body`, loaded fresh from storage. */
async function openWith(body: string, edit: (book: StoredBook) => void = () => {}): Promise<Page> {
  const page = await app.newPage({ locale: 'en-US', viewport: { width: 1100, height: 800 } });
  await page.getByRole('button', { name: 'New', exact: true }).click();
  await page.locator('[data-template="bos"]').click();
  await page.locator('.cm-content').waitFor();
  await saved(page);
  const ws = await record(page);
  const book = ws.books.find((b) => b.id === ws.activeBookId)!;
  book.items.find((i) => i.id === book.activeId)!.body = body;
  edit(book);
  await record(page, ws);
  await page.reload();
  await page.locator('.cm-content').waitFor();
  return page;
}

/** Presses a writing-mode switch of the toolbar, showing the toolbar first. */
async function modeSwitch(page: Page, name: string) {
  const button = page.getByRole('toolbar').getByRole('button', { name });
  if (!(await button.isVisible())) await page.getByRole('button', { name: 'Formatting' }).click();
  await button.click();
}

const lines = (page: Page) => page.locator('.cm-content .cm-line');
const lineText = (page: Page, index: number) => lines(page).nth(index).textContent();

/** Puts the caret at the end of the given line. */
async function caretToLine(page: Page, index: number) {
  await lines(page).nth(index).click({ position: { x: 2, y: 2 } });
  await page.keyboard.press('End');
}

describe('live preview', () => {
  it('draws strong, soft and code words at the end of a long chapter as on its first line', async () => {
    const styled = 'A **strong** and *soft* word with `code`.';
    const filler = Array.from({ length: 400 }, (_, i) => `Paragraph ${i} of the long evening.`);
    const page = await openWith(['# Title', styled, ...filler, styled].join('\n\n'));
    const looks = () =>
      page.evaluate(() => {
        const lines = [...document.querySelectorAll('.cm-line')].filter((l) => l.textContent!.startsWith('A '));
        const last = lines[lines.length - 1];
        const style = (word: string) => {
          const walker = document.createTreeWalker(last, NodeFilter.SHOW_TEXT);
          for (let node = walker.nextNode(); node; node = walker.nextNode())
            if (node.textContent === word) {
              const css = getComputedStyle(node.parentElement!);
              return `${css.fontWeight} ${css.fontStyle} ${css.fontFamily.includes('monospace')}`;
            }
          return 'missing';
        };
        return [style('strong'), style('soft'), style('code')];
      });
    const first = await looks();
    expect(first).toEqual(['700 normal false', '400 italic false', '400 normal true']);
    await page.locator('.cm-content').focus();
    await page.keyboard.press('Control+End');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await expect.poll(looks).toEqual(first);
  });

  it('hides marks off the caret line and shows them on it', async () => {
    const page = await openWith('# Title\n\nSome **bold** and a [link](https://x.org).\n\nEnd.');
    await caretToLine(page, 4);
    await expect.poll(() => lineText(page, 0)).toBe('Title');
    expect(await lineText(page, 2)).toBe('Some bold and a link.');
    expect(await lines(page).nth(0).getAttribute('class')).toContain('cm-h1');
    expect(await lines(page).nth(1).getAttribute('class')).toContain('cm-blank');

    await caretToLine(page, 2);
    await expect.poll(() => lineText(page, 2)).toBe('Some **bold** and a [link](https://x.org).');
    await caretToLine(page, 0);
    await expect.poll(() => lineText(page, 0)).toBe('# Title');
    expect(await lineText(page, 2)).toBe('Some bold and a link.');
  });

  it('reveals every line touched by a selection across paragraphs', async () => {
    const page = await openWith('A *one* a\n\nB *two* b\n\nC *three* c\n\nD *four* d');
    await caretToLine(page, 6);
    await page.keyboard.press('Control+Home');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    for (let i = 0; i < 4; i++) await page.keyboard.press('Shift+ArrowDown');
    await expect.poll(() => lineText(page, 0)).toBe('A *one* a');
    expect(await lineText(page, 2)).toBe('B *two* b');
    expect(await lineText(page, 4)).toBe('C *three* c');
    expect(await lineText(page, 6)).toBe('D four d');
    expect(await lines(page).nth(1).getAttribute('class')).not.toContain('cm-blank');
  });

  it('ticks a task box on a click without moving the caret', async () => {
    const page = await openWith('- [ ] buy milk\n\nEnd');
    await caretToLine(page, 2);
    const box = page.locator('.cm-check');
    expect(await box.getAttribute('aria-checked')).toBe('false');
    await box.click();
    await expect.poll(() => box.getAttribute('aria-checked')).toBe('true');
    expect(await lines(page).nth(0).getAttribute('class')).toContain('cm-done');
    await page.keyboard.type('!');
    expect(await storedBody(page)).toBe('- [x] buy milk\n\nEnd!');
    await box.click();
    await expect.poll(() => storedBody(page)).toBe('- [ ] buy milk\n\nEnd!');
  });

  it('typesets a display formula off its line and shows the source on it', async () => {
    const page = await openWith('Before\n\n$$ E = mc^2 $$\n\nAfter');
    await caretToLine(page, 4);
    await expect.poll(() => page.locator('.cm-media-math .katex').count()).toBe(1);
    expect(await page.locator('.cm-media-math annotation').textContent()).toBe('E = mc^2');
    await caretToLine(page, 2);
    await expect.poll(() => lineText(page, 2)).toBe('$$ E = mc^2 $$');
    expect(await page.locator('.cm-media-math').count()).toBe(0);
  });
  it('shows formulas scrolled into view as source while scrolling and typesets them once it rests, in a box of their height', async () => {
    const paragraphs = Array.from({ length: 160 }, (_, i) => (i % 8 === 3 ? `$$ \\sum_{k=1}^{${i}} k^2 $$` : `Paragraph ${i} of the long evening.`));
    const page = await openWith(paragraphs.join('\n\n'));
    await page.locator('.cm-content').waitFor();
    const formulas = () =>
      page.evaluate(() =>
        [...document.querySelectorAll<HTMLElement>('.cm-media-math')].map((e) => ({
          pending: e.classList.contains('cm-math-pending'),
          typeset: e.querySelector('.katex') !== null,
          height: Math.round(e.getBoundingClientRect().height),
          key: e.dataset.texKey,
        })),
      );
    // Scroll through, a screen a frame, and look at what the last step brought into view.
    const during = await page.evaluate(
      () =>
        new Promise<{ pending: number; typeset: number; gap: number }[]>((done) => {
          const scroller = document.querySelector('.cm-scroller')!;
          const seen: { pending: number; typeset: number; gap: number }[] = [];
          let last = performance.now();
          const step = () => {
            const now = performance.now();
            seen.push({
              pending: document.querySelectorAll('.cm-media-math.cm-math-pending').length,
              typeset: document.querySelectorAll('.cm-media-math .katex').length,
              gap: now - last,
            });
            last = now;
            if (scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2) return done(seen);
            scroller.scrollTop += scroller.clientHeight * 0.9;
            requestAnimationFrame(step);
          };
          requestAnimationFrame(step);
        }),
    );
    expect(during.some((frame) => frame.pending > 0)).toBe(true);
    // Nothing is typeset while frames come one after another. A busy machine may
    // hold a frame back longer than scrolling's rest, and then typesetting may
    // rightly begin: only such a pause (before this frame or the one before it,
    // whose scroll is heard a frame late) lets the count grow.
    const paused = (i: number) => during[i].gap >= 150 || during[i - 1].gap >= 150;
    expect(during.every((frame, i) => i === 0 || frame.typeset <= during[i - 1].typeset || paused(i))).toBe(true);
    // At rest every formula in view is typeset.
    await expect.poll(async () => (await formulas()).every((f) => f.typeset && !f.pending)).toBe(true);
    const drawn = await formulas();
    // Back to the top and, once at rest there, down again in one step: the
    // placeholders now take the typeset height. A frame held back past
    // scrolling's rest, or drawn before the editor heard the scroll, may rightly
    // show no placeholder yet; then it is tried again.
    type Placeholder = { key?: string; height: number; pending: boolean };
    let placeholders: Placeholder[] = [];
    await expect
      .poll(async () => {
        await page.evaluate(() => (document.querySelector('.cm-scroller')!.scrollTop = 0));
        await expect.poll(async () => (await formulas()).every((f) => f.typeset && !f.pending)).toBe(true);
        const seen = await page.evaluate(() => {
          const scroller = document.querySelector('.cm-scroller')!;
          const asked = performance.now();
          scroller.scrollTop = scroller.scrollHeight;
          return new Promise<{ gap: number; placeholders: Placeholder[] }>((done) =>
            requestAnimationFrame(() =>
              done({
                gap: performance.now() - asked,
                placeholders: [...document.querySelectorAll<HTMLElement>('.cm-media-math')].map((e) => ({
                  key: e.dataset.texKey,
                  height: Math.round(e.getBoundingClientRect().height),
                  pending: e.classList.contains('cm-math-pending'),
                })),
              }),
            ),
          );
        });
        placeholders = seen.placeholders;
        return seen.gap < 150 && seen.placeholders.some((p) => p.pending);
      }, { timeout: 45_000 })
      .toBe(true);
    const pending = placeholders.filter((p) => p.pending);
    expect(pending.length).toBeGreaterThan(0);
    for (const p of pending) {
      const typeset = drawn.find((d) => d.key === p.key);
      if (typeset) expect(Math.abs(p.height - typeset.height)).toBeLessThanOrEqual(1);
    }
  });
});

describe('writing modes', () => {
  it('dims all but the caret paragraph in focus mode', async () => {
    const page = await openWith('A1\nA2\n\nB1\nB2\nB3\n\nC1');
    await caretToLine(page, 4);
    await modeSwitch(page, 'Focus');
    const classes = ['cm-dim', 'cm-dim', 'cm-dim', 'cm-para', 'cm-here', 'cm-para', 'cm-dim', 'cm-dim'];
    await expect
      .poll(() =>
        lines(page).evaluateAll((els) => els.map((el) => ['cm-dim', 'cm-para', 'cm-here'].filter((c) => el.classList.contains(c)).join())),
      )
      .toEqual(classes);
  });

  it('keeps the caret line in the middle of the view at the end of a long chapter', async () => {
    const body = Array.from({ length: 300 }, (_, i) => `Paragraph ${i} of a long chapter with enough words to wrap now and then.`).join('\n\n');
    const page = await openWith(body);
    await modeSwitch(page, 'Typewriter');
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' And more.');
    const offset = () =>
      page.evaluate(() => {
        const scroller = document.querySelector('.cm-scroller')!.getBoundingClientRect();
        const caret = window.getSelection()!.getRangeAt(0).getBoundingClientRect();
        return Math.round((caret.top + caret.bottom) / 2 - (scroller.top + scroller.bottom) / 2);
      });
    await expect.poll(async () => Math.abs(await offset())).toBeLessThan(30);
  });

  it('keeps the undo history across a mode switch and starts a new one for another identity', async () => {
    const page = await openWith('Base text.');
    await caretToLine(page, 0);
    await page.keyboard.type(' Typed');
    await modeSwitch(page, 'Focus');
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+z');
    expect(await storedBody(page)).toBe('Base text.');

    await caretToLine(page, 0);
    await page.keyboard.type(' Kept');
    await page.getByRole('button', { name: 'Sidebar' }).click();
    await page.getByRole('button', { name: 'Add', exact: true }).click();
    await page.getByRole('button', { name: 'Add chapter' }).click();
    await page.getByRole('button', { name: 'Base text. Kept' }).click();
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+End');
    await page.keyboard.type('!');
    expect(await storedBody(page)).toBe('Base text. Kept!');
  });
});

/** Where the caret stands: the index of its line and the top of its row. */
function caretPlace(page: Page): Promise<{ line: number; top: number }> {
  return page.evaluate(() => {
    const selection = getSelection()!;
    const node = selection.focusNode!;
    const line = (node instanceof Element ? node : node.parentElement!).closest('.cm-line')!;
    const rect = selection.getRangeAt(0).getBoundingClientRect();
    const top = rect.height ? rect.top : line.getBoundingClientRect().top;
    return { line: [...document.querySelectorAll('.cm-content .cm-line')].indexOf(line), top: Math.round(top) };
  });
}

/** The number of rows a line wraps into. */
const rowsOf = (page: Page, index: number) =>
  lines(page)
    .nth(index)
    .evaluate((el) => {
      const range = document.createRange();
      range.selectNodeContents(el);
      return new Set([...range.getClientRects()].filter((r) => r.height > 0).map((r) => Math.round(r.top))).size;
    });

const WRAPPED = Array.from({ length: 70 }, (_, i) => `word${i}`).join(' ');
// Line 0 a padded heading, then short blank lines between a paragraph, a wrapped
// paragraph, a display formula, a picture and a last line.
const WALK = ['# Title', '', 'First paragraph here.', '', WRAPPED, '', '$$ E = mc^2 $$', '', '![pic](favicon.svg)', '', 'End.'].join('\n');

describe('moving up and down', () => {
  it.each([
    { name: 'from the heading to the blank line and on to the paragraph', from: 0, key: 'ArrowDown', visits: [1, 2, 3] },
    { name: 'from the paragraph up to the blank line and the heading', from: 2, key: 'ArrowUp', visits: [1, 0] },
    // Starting from the end of a short line keeps the goal column away from the wrap points.
    { name: 'down through the wrapped paragraph row by row', from: 2, key: 'ArrowDown', visits: [3, 'rows', 5] },
    { name: 'up through the wrapped paragraph row by row', from: 6, key: 'ArrowUp', visits: [5, 'rows', 3] },
    { name: 'down over the formula and the picture', from: 5, key: 'ArrowDown', visits: [6, 7, 8, 9, 10] },
    { name: 'up over the picture and the formula', from: 10, key: 'ArrowUp', visits: [9, 8, 7, 6, 5] },
  ] as const)('steps one visual line $name', async ({ from, key, visits }) => {
    const page = await openWith(WALK);
    await expect.poll(() => page.locator('.cm-media-math .katex').count()).toBe(1);
    const rows = await rowsOf(page, 4);
    expect(rows).toBeGreaterThan(2);
    const expected = visits.flatMap((v) => (v === 'rows' ? Array<number>(rows).fill(4) : [v]));
    await caretToLine(page, from);
    const trail: { line: number; top: number }[] = [];
    for (let i = 0; i < expected.length; i++) {
      await page.keyboard.press(key);
      trail.push(await caretPlace(page));
    }
    expect(trail.map((p) => p.line)).toEqual(expected);
    // Each step inside the wrapped paragraph is a row of its own.
    const paragraphTops = trail.filter((p) => p.line === 4).map((p) => p.top);
    expect(new Set(paragraphTops).size).toBe(paragraphTops.length);
  });

  it('keeps the goal column across the heading and the blank line, and extends by one line with Shift', async () => {
    const page = await openWith('# Title\n\nFirst paragraph here.\n\nEnd.');
    await caretToLine(page, 2);
    await page.keyboard.press('Home');
    for (const _ of 'First') await page.keyboard.press('ArrowRight');
    for (const key of ['ArrowUp', 'ArrowUp', 'ArrowDown', 'ArrowDown']) await page.keyboard.press(key);
    await page.keyboard.type('|');
    expect(await storedBody(page)).toBe('# Title\n\nFirst| paragraph here.\n\nEnd.');

    await page.keyboard.press('Control+Home');
    await page.keyboard.press('Shift+ArrowDown');
    await page.keyboard.type('Y');
    expect(await storedBody(page)).toBe('Y\nFirst| paragraph here.\n\nEnd.');
    await page.keyboard.press('Control+End');
    await page.keyboard.press('Shift+ArrowUp');
    await page.keyboard.type('Z');
    expect(await storedBody(page)).toBe('Y\nFirst| paragraph here.\nZ');
  });
});

describe('keys', () => {
  it('turns a line into a guide comment and back with Mod-/', async () => {
    const page = await openWith('  Note to self\n\nEnd');
    await caretToLine(page, 0);
    await page.keyboard.press('Control+/');
    expect(await storedBody(page)).toBe('  <!-- Note to self -->\n\nEnd');
    expect(await page.locator('.cm-line').first().locator('.cm-guide-tag').count()).toBe(2);
    await page.keyboard.press('Control+/');
    expect(await storedBody(page)).toBe('  Note to self\n\nEnd');
  });
});

describe('lists and quotes as writers know them', () => {
  it('a typed marker takes the place of the continued one, and Enter on an empty line ends the list or quote', async () => {
    const page = await openWith('Packing:');
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.press('Enter');
    await page.keyboard.type('- a map');
    await page.keyboard.press('Enter');
    await page.keyboard.type('- a knife');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await page.keyboard.type('> Afraid of boats.');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await page.keyboard.type('After.');
    expect(await storedBody(page)).toBe('Packing:\n- a map\n- a knife\n\n> Afraid of boats.\n\nAfter.');
  });
});

describe('language and position', () => {
  it('lays out an Arabic book right to left with Latin lines left to right', async () => {
    const page = await openWith('مرحبا بالعالم\n\nA Latin line', (book) => {
      book.lang = 'ar';
    });
    const content = page.locator('.cm-content');
    expect(await content.getAttribute('lang')).toBe('ar');
    expect(await content.getAttribute('dir')).toBe('rtl');
    const direction = (i: number) => lines(page).nth(i).evaluate((el) => getComputedStyle(el).direction);
    expect(await direction(0)).toBe('rtl');
    expect(await direction(2)).toBe('ltr');
    const [textLeft, lineLeft] = await lines(page)
      .nth(2)
      .evaluate((el) => {
        const range = document.createRange();
        range.selectNodeContents(el);
        return [range.getBoundingClientRect().left, el.getBoundingClientRect().left];
      });
    expect(Math.abs(textLeft - lineLeft)).toBeLessThan(2);
  });

  it('lays out formulas left to right inside an Arabic line', async () => {
    const page = await openWith('سطر أول\n\nالمعادلة $e^{i\\pi}+1=0$ جميلة\n\n$$ a+b=c $$\n\nنهاية', (book) => {
      book.lang = 'ar';
    });
    await caretToLine(page, 6);
    await expect.poll(() => page.locator('.katex').count()).toBe(2);
    // Reading each formula's glyphs in source order, they must stand from left to right.
    const order = await page.locator('.cm-media-imath, .cm-media-math').evaluateAll((boxes) =>
      boxes.map((box) => {
        const glyphs = [...box.querySelectorAll('.katex-html .mord, .katex-html .mbin, .katex-html .mrel')].filter((g) => g.children.length === 0 || g.querySelector('.mord') === null);
        const lefts = glyphs.map((g) => g.getBoundingClientRect().left);
        return { dir: getComputedStyle(box).direction, ascending: lefts.every((x, i) => i === 0 || x >= lefts[i - 1] - 0.5), glyphs: glyphs.length };
      }),
    );
    expect(order.map((o) => [o.dir, o.ascending])).toEqual([
      ['ltr', true],
      ['ltr', true],
    ]);
    expect(order.every((o) => o.glyphs >= 3)).toBe(true);
  });

  it('puts the caret at the bookmark, and ignores one beyond the end', async () => {
    const inside = await openWith('First line\nSecond line', (book) => {
      book.mark = { item: book.activeId, pos: 11 };
    });
    await inside.keyboard.type('>');
    expect(await storedBody(inside)).toBe('First line\n>Second line');

    const beyond = await openWith('Only line', (book) => {
      book.mark = { item: book.activeId, pos: 500 };
    });
    await beyond.keyboard.type('>');
    expect(await storedBody(beyond)).toBe('>Only line');
  });
});
