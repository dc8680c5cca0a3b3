// The writing screen in real Chromium: the outline, navigation, bookmarks,
// versions, the goal, full screen, and how it looks in each theme.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { guestRecord, startApp, type App } from './harness';
import { item, novel, part } from './novel';

const ARTIFACTS = fileURLToPath(new URL('../build/artifacts/', import.meta.url));

let app: App;
beforeAll(async () => {
  app = await startApp();
  mkdirSync(ARTIFACTS, { recursive: true });
});
afterAll(() => app.close());

async function openNovel(options: { lang?: string; book?: Record<string, unknown>; settings?: Record<string, unknown>; width?: number } = {}): Promise<Page> {
  const page = await app.newPage({ locale: 'en-US', viewport: { width: options.width ?? 1280, height: 820 } });
  await page.locator('#root button').first().waitFor();
  await page.evaluate(() => localStorage.setItem('tw-sidebar', '1'));
  await guestRecord(page, {
    books: [options.book ?? novel()],
    activeBookId: 'book',
    settings: { lang: options.lang ?? 'en', ...options.settings },
    daily: { date: new Date().toISOString().slice(0, 10), words: 750 },
  });
  await page.reload();
  await page.locator('.cm-content').waitFor();
  return page;
}

const outlineRows = (page: Page) =>
  page.locator('.outline-row').evaluateAll((rows) =>
    rows.map((row) => {
      const depth = row.classList.contains('in2') ? 2 : row.classList.contains('in') ? 1 : 0;
      const number = row.querySelector('.row-number')?.textContent ?? '';
      return `${depth}|${number}|${row.querySelector('.row-name')?.textContent}`;
    }),
  );
const editorText = (page: Page) => page.locator('.cm-content').textContent();
const row = (page: Page, name: string) => page.locator('.outline-row', { has: page.locator('.row-name', { hasText: name }) });

describe('the outline', () => {
  it('shows depths and numbers, folds parts and chapters, and finds a scene in a folded chapter', async () => {
    const page = await openNovel();
    expect(await outlineRows(page)).toEqual([
      '0||Part one',
      '1|1|Arrival',
      '1|2|Storm',
      '2||Night',
      '2||Morning',
      '0||Part two',
      '1|3|Home',
    ]);
    await row(page, 'Storm').getByRole('button', { name: 'Storm', exact: true }).first().click();
    expect(await outlineRows(page)).toEqual(['0||Part one', '1|1|Arrival', '1|2|Storm', '0||Part two', '1|3|Home']);
    await row(page, 'Part one').locator('.chevron').click();
    expect(await outlineRows(page)).toEqual(['0||Part one', '0||Part two', '1|3|Home']);

    await page.getByRole('searchbox', { name: 'Search…' }).fill('KEEPER');
    expect(await outlineRows(page)).toEqual(['0||Night']);
    await page.getByRole('searchbox', { name: 'Search…' }).fill('nothing like this');
    await expect(page.getByText('No results').waitFor()).resolves.toBeUndefined();
    await page.getByRole('button', { name: 'Clear search' }).click();
    expect(await outlineRows(page)).toEqual(['0||Part one', '0||Part two', '1|3|Home']);
  });

  it('dragging chapter 3 onto chapter 1 renumbers, and a drop below the notes moves to the end', async () => {
    const page = await openNovel();
    await row(page, 'Home').dragTo(row(page, 'Arrival'));
    await expect.poll(() => outlineRows(page)).toEqual(['0||Part one', '1|1|Home', '1|2|Arrival', '1|3|Storm', '2||Night', '2||Morning', '0||Part two']);
    const outline = page.locator('.outline');
    const box = (await outline.boundingBox())!;
    // A part moves with its chapters and their scenes.
    await row(page, 'Part one').dragTo(outline, { targetPosition: { x: 100, y: box.height - 12 } });
    await expect.poll(() => outlineRows(page)).toEqual(['0||Part two', '0||Part one', '1|1|Home', '1|2|Arrival', '1|3|Storm', '2||Night', '2||Morning']);
  });

  it('a click in the middle of a hovered row opens it: the actions sit at the row\'s end and leave the title its room', async () => {
    const page = await openNovel();
    const storm = row(page, 'Storm');
    await storm.hover();
    const [title, actions, box] = await Promise.all([storm.locator('.row-main').boundingBox(), storm.locator('.row-actions').boundingBox(), storm.boundingBox()]);
    expect(actions!.x).toBeGreaterThanOrEqual(title!.x + title!.width - 0.5);
    expect(title!.width).toBeGreaterThan(box!.width / 2);
    expect(await storm.locator('.row-name').evaluate((el) => el.scrollWidth <= el.clientWidth)).toBe(true);
    expect(await storm.locator('.row-name').textContent()).toBe('Storm');
    await page.mouse.click(box!.x + box!.width / 2, box!.y + box!.height / 2);
    await expect.poll(() => editorText(page)).toContain('The wind rose.');
    expect(await outlineRows(page)).toContain('1|2|Storm');
  });

  it('deleting a chapter takes its scenes to the trash as one entry, and Undo brings them back in place', async () => {
    const page = await openNovel();
    await row(page, 'Storm').hover();
    await row(page, 'Storm').getByRole('button', { name: 'Delete' }).click();
    await expect.poll(() => outlineRows(page)).toEqual(['0||Part one', '1|1|Arrival', '0||Part two', '1|2|Home']);
    await page.getByRole('button', { name: 'Trash (1)' }).waitFor();
    expect(await page.locator('.undo-toast span').textContent()).toBe('Moved to the trash: Storm');
    await page.locator('.undo-toast').getByRole('button', { name: 'Undo' }).click();
    await expect.poll(() => outlineRows(page)).toEqual(['0||Part one', '1|1|Arrival', '1|2|Storm', '2||Night', '2||Morning', '0||Part two', '1|3|Home']);
    expect(await page.locator('.item-trash').count()).toBe(0);
  });

  it('delete forever waits out its Undo before anything is gone', async () => {
    const page = await openNovel();
    await row(page, 'Home').hover();
    await row(page, 'Home').getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('button', { name: 'Trash (1)' }).click();
    await page.locator('.trash-item').getByRole('button', { name: 'Delete forever' }).click();
    await expect.poll(() => page.locator('.item-trash').count()).toBe(0);
    await page.locator('.undo-toast').getByRole('button', { name: 'Undo' }).click();
    await page.getByRole('button', { name: 'Trash (1)' }).waitFor();
    const stored = await guestRecord<{ books: { items: { id: string }[] }[] }>(page);
    expect(stored!.books[0].items.some((i) => i.id === 'c3')).toBe(true);
  });

  it('a new note opens in view with its title selected; a new part asks its name in the workspace\'s dialog', async () => {
    const page = await openNovel();
    await page.getByRole('button', { name: 'New note' }).click();
    await expect.poll(() => page.evaluate(() => getSelection()?.toString())).toBe('New note');
    await page.keyboard.type('Boats');
    await expect.poll(() => editorText(page)).toBe('# Boats');
    await page.getByRole('button', { name: 'Add', exact: true }).click();
    await page.getByRole('button', { name: 'Add part' }).click();
    const dialog = page.getByRole('dialog', { name: 'Rename' });
    await expect.poll(() => dialog.locator('input').inputValue()).toBe('New part');
    await page.keyboard.type('Part three');
    await page.keyboard.press('Enter');
    await expect.poll(() => outlineRows(page)).toContain('0||Part three');
    expect(await dialog.count()).toBe(0);
  });

  it.each([1280, 360])('at %i px, a new note made while the last words are still being handed over leaves each text whole in its own item', async (width) => {
    const page = await openNovel({ width });
    // A narrow window opens on the text alone: the sidebar comes when asked for.
    if (width < 500) await page.keyboard.press('Control+\\');
    await page.locator('.note-row', { hasText: 'Ideas' }).click();
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await page.keyboard.type('> Afraid of boats.');
    // At once, before typing rests: the sidebar, a new note, and its name typed straight away.
    if (width < 500) await page.keyboard.press('Control+\\');
    await page.getByRole('button', { name: 'New note' }).click();
    await page.keyboard.type('Boats');
    await expect.poll(() => editorText(page)).toBe('# Boats');
    await expect.poll(() => page.locator('.save-status').textContent()).toBe('Saved');
    const stored = await guestRecord<{ books: { items: { id: string; title: string; body: string }[] }[] }>(page);
    const notes = stored!.books[0].items.filter((i) => i.title === '__note__').map((i) => i.body);
    expect(notes).toEqual(['# Ideas\n\nA ghost?\n\n> Afraid of boats.', '# Boats\n\n']);
    if (width < 500) await page.keyboard.press('Control+\\');
    await expect.poll(() => page.locator('.note-row').allTextContents()).toEqual(['Ideas', 'Boats']);
  });

  it('deleting the open chapter opens the next and shows it in the trash', async () => {
    const page = await openNovel();
    const arrival = row(page, 'Arrival');
    await arrival.hover();
    await arrival.getByRole('button', { name: 'Delete' }).click();
    await expect.poll(() => editorText(page)).toContain('Storm');
    await expect(page.getByRole('button', { name: 'Trash (1)' }).waitFor()).resolves.toBeUndefined();
  });
});

describe('moving through the book', () => {
  it('"Next chapter" goes from a chapter to its first scene; a single note has no navigation', async () => {
    const page = await openNovel({ book: novel({ activeId: 'c2' }) });
    await page.getByRole('button', { name: 'Next chapter' }).click();
    await expect.poll(() => editorText(page)).toContain('the keeper lit the lamp');
    await page.locator('.note-row', { hasText: 'Ideas' }).click();
    await expect.poll(() => editorText(page)).toContain('A ghost?');
    expect(await page.getByRole('button', { name: 'Next chapter' }).count()).toBe(0);
  });

  it('a bookmark opens its chapter with the caret on it once per page life', async () => {
    const body = `# Arrival\n\n${Array.from({ length: 80 }, (_, i) => `Paragraph ${i} of the first evening.`).join('\n\n')}`;
    const at = body.indexOf('Paragraph 60');
    const book = novel({ activeId: 'c3', mark: { item: 'c1', pos: at } });
    (book.items as { id: string; body: string }[])[1].body = body;
    const page = await openNovel({ book });
    await page.locator('.title-button').click();
    await page.locator('article.book-card button').first().click();
    const caretLine = () => page.evaluate(() => getSelection()?.focusNode?.parentElement?.closest('.cm-line')?.textContent ?? '');
    await expect.poll(caretLine).toBe('Paragraph 60 of the first evening.');
    const centred = await page.evaluate(() => {
      const scroller = document.querySelector('.cm-scroller')!.getBoundingClientRect();
      const caret = getSelection()!.getRangeAt(0).getBoundingClientRect();
      return Math.abs((caret.top + caret.bottom) / 2 - (scroller.top + scroller.bottom) / 2) < scroller.height / 4;
    });
    expect(centred).toBe(true);
    // Another chapter and back: the bookmark is not applied again.
    await row(page, 'Storm').locator('.row-main').click();
    await row(page, 'Arrival').locator('.row-main').click();
    await expect.poll(caretLine).not.toBe('Paragraph 60 of the first evening.');
  });
});

describe('the side panel', () => {
  it('restoring a version shows it at once and keeps the replaced text labelled "restore"', async () => {
    const page = await openNovel({ book: novel({ items: [item('c1', '# Now\n\nnew words', { versions: [{ t: 1_700_000_000_000, body: '# Then\n\nold words' }] })] , activeId: 'c1' }) });
    await page.getByRole('button', { name: 'Panel' }).click();
    await page.getByRole('button', { name: 'Versions' }).click();
    await page.locator('.version-card').getByRole('button', { name: 'Restore' }).click();
    await expect.poll(() => editorText(page)).toContain('old words');
    await expect.poll(() => page.locator('.version-card').count()).toBe(2);
    await expect.poll(() => page.evaluate(() => document.querySelector('.status-line .save-status')?.textContent)).toBe('Saved');
    const stored = await guestRecord<{ books: { items: { versions: { body: string; label?: string }[] }[] }[] }>(page);
    expect(stored!.books[0].items[0].versions[0]).toMatchObject({ body: '# Now\n\nnew words', label: 'restore' });
  });

  it('fills the goal bar at 750 of 500 words', async () => {
    const page = await openNovel();
    await page.getByRole('button', { name: 'Panel' }).click();
    await page.getByRole('button', { name: 'Goal' }).click();
    expect(await page.locator('.goal-figures').textContent()).toBe('750 / 500');
    expect(await page.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('100');
  });

  it('full screen hides the sidebar and the panel and brings them back', async () => {
    const page = await openNovel();
    await page.getByRole('button', { name: 'Panel' }).click();
    await page.getByRole('button', { name: 'Fullscreen' }).click();
    await expect.poll(() => page.locator('.sidebar, .side-panel, .title-bar').count()).toBe(0);
    await page.getByRole('button', { name: 'Fullscreen' }).click();
    await expect.poll(() => page.locator('.sidebar, .side-panel, .title-bar').count()).toBe(3);
  });
});

describe('how it looks', () => {
  it.each([
    ['light', 'en', {}],
    ['dark', 'en', { theme: 'dark' }],
    ['custom', 'en', { theme: 'custom', customBg: '#1f2a44', customInk: '#f3e9d2' }],
    ['arabic', 'ar', {}],
  ])('the writing screen in %s', async (name, lang, settings) => {
    const page = await openNovel({ lang, settings });
    await page.locator('.title-bar .bar-button').last().click();
    await page.screenshot({ path: `${ARTIFACTS}writing-${name}.png` });
    if (lang === 'ar') expect(await page.evaluate(() => document.documentElement.dir)).toBe('rtl');
  });
});

describe('formatting', () => {
  it('the toolbar and the selection bubble act on the live editor', async () => {
    const page = await openNovel({ book: novel({ items: [item('c1', '# Arrival\n\nShe came by boat.')], activeId: 'c1' }) });
    const line = page.locator('.cm-line', { hasText: 'came by boat' });
    // The bubble: a double-clicked word, the toolbar hidden.
    await line.dblclick({ position: { x: 6, y: 8 } });
    await page.locator('.bubble').getByRole('button', { name: 'Italic' }).click();
    await expect.poll(() => editorText(page)).toContain('*She* came by boat.');

    await page.getByRole('button', { name: 'Formatting' }).click();
    expect(await page.locator('.bubble').count()).toBe(0);
    await line.click();
    await page.keyboard.press('End');
    await page.keyboard.press('ArrowLeft');
    await page.getByRole('toolbar').getByRole('button', { name: 'Bold' }).click();
    await expect.poll(() => editorText(page)).toContain('by **boat**.');
    // The shortcuts: Ctrl+B takes the marks off again, Ctrl+I puts single ones on.
    await page.keyboard.press('Control+b');
    await expect.poll(() => editorText(page)).toContain('by boat.');
    await page.keyboard.press('Control+i');
    await expect.poll(() => editorText(page)).toContain('by *boat*.');
    await page.keyboard.press('Control+i');
    await page.keyboard.press('Control+b');
    // The address is asked in the workspace's own dialog, not the browser's prompt.
    await page.getByRole('toolbar').getByRole('button', { name: 'Insert image' }).click();
    await page.locator('.ask-dialog input').fill('https://example.org/harbour.png');
    await page.keyboard.press('Enter');
    await expect.poll(() => page.evaluate(() => document.querySelector('.save-status')?.textContent)).toBe('Saved');
    const stored = await guestRecord<{ books: { items: { body: string }[] }[] }>(page);
    expect(stored!.books[0].items[0].body).toBe('# Arrival\n\n*She* came by **boat**.\n\n![](https://example.org/harbour.png)\n\n');
  });
});

describe('dictation', () => {
  /** A recogniser the test speaks through, installed before the page's own scripts. */
  function scriptedRecogniser() {
    const w = window as unknown as Record<string, unknown>;
    const runs: { lang: string; starts: number; stops: number; fire(name: string, event?: unknown): void }[] = [];
    class Recognition {
      continuous = false;
      interimResults = true;
      lang = '';
      onresult: ((e: unknown) => void) | null = null;
      onerror: ((e: unknown) => void) | null = null;
      onend: (() => void) | null = null;
      run = { lang: '', starts: 0, stops: 0, fire: (name: string, event?: unknown) => (this as unknown as Record<string, (e: unknown) => void>)[`on${name}`]?.(event) };
      constructor() {
        runs.push(this.run);
      }
      start() {
        this.run.lang = this.lang;
        this.run.starts++;
      }
      stop() {
        this.run.stops++;
      }
    }
    w.SpeechRecognition = Recognition;
    w.speech = {
      runs,
      say: (text: string) => runs.at(-1)!.fire('result', { resultIndex: 0, results: [Object.assign([{ transcript: text }], { isFinal: true })] }),
      fail: (error: string) => runs.at(-1)!.fire('error', { error }),
      end: () => runs.at(-1)!.fire('end'),
    };
  }

  const speech = <T,>(page: Page, body: string) => page.evaluate(`(() => { const speech = window.speech; return ${body}; })()`) as Promise<T>;

  it('writes a Turkish phrase, restarts after silence, stops on refusal and when leaving the book', async () => {
    const context = await app.browser.newContext({ locale: 'en-US', viewport: { width: 1280, height: 820 } });
    await context.addInitScript(scriptedRecogniser);
    await context.addInitScript(() => localStorage.setItem('tw-tools', '1'));
    const page = await context.newPage();
    await page.goto(app.url);
    await page.locator('#root button').first().waitFor();
    await guestRecord(page, { books: [novel({ lang: 'tr', items: [item('c1', '')], activeId: 'c1' })], activeBookId: 'book', settings: { lang: 'en' } });
    await page.reload();
    await page.locator('.cm-content').waitFor();
    const mic = page.getByRole('toolbar').getByRole('button', { name: 'Dictate' });

    await mic.click();
    expect(await mic.getAttribute('aria-pressed')).toBe('true');
    expect(await speech<string>(page, 'speech.runs[0].lang')).toBe('tr-TR');
    await speech(page, "speech.say('merhaba virgül nasılsın soru işareti')");
    await expect.poll(() => editorText(page)).toBe('Merhaba, nasılsın? ');

    // Silence ends the recogniser's own session; dictation goes on 200 ms later.
    await speech(page, 'speech.end()');
    await expect.poll(() => speech<number>(page, 'speech.runs[0].starts')).toBe(2);

    await speech(page, "speech.fail('not-allowed')");
    await expect(page.getByText('Microphone permission was not granted.').waitFor()).resolves.toBeUndefined();
    expect(await mic.getAttribute('aria-pressed')).toBe('false');

    await mic.click();
    await page.locator('.title-button').click();
    await expect.poll(() => speech<number>(page, 'speech.runs[1].stops')).toBe(1);
    await context.close();
  });
});
