// Nothing written is lost to a reload, a closed tab or a closed browser, even
// in a large library, and two tabs never write over each other: real Chromium
// on a profile folder that outlives the browser.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Server } from 'node:http';
import type { BrowserContext, Page } from 'playwright-core';
import { launchPersistent } from '../scripts/chromium.mjs';
// @ts-expect-error a plain ES module without types
import { startServer } from '../scripts/serve.mjs';
import { guestRecord } from './harness';

const BUILD = fileURLToPath(new URL('../dist/web', import.meta.url));

let server: Server;
let url: string;
let profile: string;
let context: BrowserContext | null = null;

beforeAll(async () => {
  ({ server, url } = (await startServer(BUILD)) as { server: Server; url: string });
});
afterAll(() => new Promise((done) => server.close(done)));
afterEach(async () => {
  await context?.close().catch(() => undefined);
  context = null;
  rmSync(profile, { recursive: true, force: true });
});

async function openProfile(fresh = false): Promise<Page> {
  if (fresh) profile = mkdtempSync(join(tmpdir(), 'tw-profile-'));
  context = await launchPersistent(profile, { locale: 'en-US', viewport: { width: 1100, height: 800 } });
  const page = context.pages()[0] ?? (await context.newPage());
  await page.goto(url);
  return page;
}

const editor = (page: Page) => page.locator('.editor-host [contenteditable="true"]');
const editorText = (page: Page) => editor(page).textContent().then((t) => t ?? '');
const saved = (page: Page) => expect.poll(() => page.locator('.save-status').textContent(), { timeout: 60_000 }).toBe('Saved');

/** Stores the library the page holds in `large` as earlier builds kept it, in one record. */
function storeAsOneRecord(page: Page) {
  return page.evaluate(async () => {
    const value = (window as unknown as { large: unknown }).large;
    const db = await new Promise<IDBDatabase>((done) => (indexedDB.open('keyval-store').onsuccess = (e) => done((e.target as IDBOpenDBRequest).result)));
    const tx = db.transaction('keyval', 'readwrite');
    tx.objectStore('keyval').put(value, 'tomewright:platform:v1:guest');
    await new Promise((done) => (tx.oncomplete = done));
    db.close();
  });
}

async function newBook(page: Page) {
  await page.getByRole('button', { name: 'New', exact: true }).click();
  await page.locator('[data-template="bos"]').click();
  await editor(page).click();
  await page.keyboard.press('Control+End');
}

describe('no word is lost', () => {
  it('to a reload at once after typing, or after creating a book', async () => {
    const page = await openProfile(true);
    await newBook(page);
    // Made and reloaded within the same moment: the whole new book must come back.
    await page.reload();
    await expect(editor(page).waitFor()).resolves.toBeUndefined();
    await editor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' Typed just before the reload.');
    await page.reload();
    await expect.poll(() => editorText(page)).toContain('Typed just before the reload.');
    await saved(page);
    expect(await page.evaluate(() => localStorage.getItem('tomewright:journal:guest'))).toBeNull();
  });

  it('to a tab closed right after typing, with the profile reopened', async () => {
    let page = await openProfile(true);
    await newBook(page);
    await saved(page);
    await page.keyboard.type(' Before the tab closed.');
    await page.close();
    await context!.close();
    page = await openProfile();
    await expect.poll(() => editorText(page)).toContain('Start writing. Before the tab closed.');
  });

  it('carries a library stored as one record over to pieces and keeps the old record aside', async () => {
    const page = await openProfile(true);
    const old = {
      books: [{ id: 'b1', title: 'An old book', author: '', created: 1, activeId: 'c1', items: [{ id: 'c1', kind: 'chapter', title: '', body: '# Old chapter\n\nOld words.', updated: 1, versions: [] }] }],
      activeBookId: 'b1',
      settings: { theme: 'night', lang: 'en' },
    };
    await page.locator('#root button').first().waitFor();
    await guestRecord(page, old);
    await page.reload();
    await expect.poll(() => editorText(page)).toContain('Old words.');
    await saved(page);
    const kept = await page.evaluate(
      () =>
        new Promise<{ keys: string[]; backup: unknown }>((done) => {
          indexedDB.open('keyval-store').onsuccess = (event) => {
            const db = (event.target as IDBOpenDBRequest).result;
            const store = db.transaction('keyval').objectStore('keyval');
            const keys = store.getAllKeys();
            const backup = store.getAll(IDBKeyRange.bound('tomewright:backup:', 'tomewright:backup:\uffff'));
            keys.transaction!.oncomplete = () => done({ keys: keys.result.map(String), backup: backup.result[0] });
          };
        }),
    );
    expect(kept.keys).not.toContain('tomewright:platform:v1:guest');
    expect(kept.keys).toContain('tomewright:platform:v4:guest:body:b1/c1');
    expect(kept.backup).toEqual(old);
  });
});

describe('a large library', () => {
  it('of 20 books of 40 long chapters with versions keeps what was typed into it across a reload', async () => {
    const page = await openProfile(true);
    await page.locator('#root button').first().waitFor();
    // 20 books of 40 chapters of 2,000 words, each chapter with 10 versions.
    await page.evaluate(() => {
      const words = 'the quiet river carried her letters past the mill and into the town where nobody waited '.repeat(125);
      const books = Array.from({ length: 20 }, (_, b) => {
        const items = Array.from({ length: 40 }, (_, c) => {
          const body = `# Chapter ${c + 1}\n\n${words}${b}-${c}`;
          return {
            id: crypto.randomUUID(),
            kind: 'chapter',
            title: '',
            body,
            updated: 0,
            versions: Array.from({ length: 10 }, (_, v) => ({ t: 1000 - v, body: body.slice(v * 10) })),
          };
        });
        return { id: crypto.randomUUID(), title: `Book ${b + 1}`, author: '', created: 0, items, activeId: items[0].id };
      });
      (window as unknown as { large: unknown }).large = { books, activeBookId: books[0].id, settings: { lang: 'en' } };
    });
    await storeAsOneRecord(page);
    await page.reload();
    await editor(page).waitFor({ timeout: 60_000 });
    await saved(page); // the one-time carry-over to pieces
    await page.reload();
    await editor(page).waitFor({ timeout: 60_000 });
    await editor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' Typed into a large library.');
    await saved(page);
    await page.reload();
    await expect.poll(() => editorText(page), { timeout: 60_000 }).toContain('Typed into a large library.');
  });
});

describe('a book left on disk at start', () => {
  it('shows its quoted line on the shelf and opens with every word after a reload', async () => {
    const page = await openProfile(true);
    await page.locator('#root button').first().waitFor();
    await page.evaluate(() => {
      const chapter = (n: number, text: string) => ({ id: crypto.randomUUID(), kind: 'chapter', title: '', body: `# Chapter ${n}\n\n${text}`, updated: n, versions: [] });
      const open = { id: crypto.randomUUID(), title: 'Open book', author: '', created: 0, items: [chapter(1, 'The open words.')] };
      const shelved = { id: crypto.randomUUID(), title: 'Shelved book', author: '', created: 0, items: [chapter(1, 'First shelved words.'), chapter(2, 'Second shelved words.')] };
      const books = [open, shelved].map((b) => ({ ...b, activeId: b.items[0].id }));
      (window as unknown as { large: unknown }).large = { books, activeBookId: open.id, settings: { lang: 'en' } };
    });
    await storeAsOneRecord(page);
    await page.reload();
    await editor(page).waitFor({ timeout: 60_000 });
    await saved(page); // the one-time carry-over to pieces
    // This start reads the open book alone.
    await page.reload();
    await expect.poll(() => editorText(page), { timeout: 60_000 }).toContain('The open words.');
    await page.locator('.title-button').click();
    const card = page.locator('.book-card', { hasText: 'Shelved book' });
    await expect.poll(() => card.locator('.book-excerpt').textContent()).toBe('“Second shelved words.”');
    await card.locator('.continue-link').click();
    await expect.poll(() => editorText(page), { timeout: 60_000 }).toContain('First shelved words.');
    await editor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' And more.');
    await saved(page);
    await page.reload();
    await expect.poll(() => editorText(page), { timeout: 60_000 }).toContain('First shelved words. And more.');
  });
});

describe('two tabs', () => {
  it('only one writes; the other takes over after the first has saved its last words', async () => {
    const first = await openProfile(true);
    await newBook(first);
    await saved(first);
    const second = await context!.newPage();
    await second.goto(url);
    await expect(second.getByRole('heading', { name: 'Your library is open in another tab or window.' }).waitFor()).resolves.toBeUndefined();

    await first.keyboard.type(' Written in the first tab.');
    await second.getByRole('button', { name: 'Use it here' }).click();
    await expect.poll(() => editorText(second)).toContain('Written in the first tab.');
    await first.getByRole('heading', { name: 'Your library is now open in another tab or window.' }).waitFor();

    await editor(second).click();
    await second.keyboard.press('Control+End');
    await second.keyboard.type(' Then the second.');
    await saved(second);
    await first.getByRole('button', { name: 'Use it here' }).click();
    await expect.poll(() => editorText(first)).toContain('Written in the first tab. Then the second.');
  });
});
