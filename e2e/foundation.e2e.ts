import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { fileURLToPath } from 'node:url';
import { createServer, type ViteDevServer } from 'vite';
import type { Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import { startApp, type App } from './harness';

let app: App;
beforeAll(async () => {
  app = await startApp();
});
afterAll(() => app.close());

const editor = (page: Page) => page.locator('.editor-host [contenteditable="true"]');

async function newBookWithText(page: Page, text: string) {
  await page.getByRole('button', { name: 'New', exact: true }).click();
  await page.locator('[data-template="bos"]').click();
  const area = editor(page);
  await area.click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
}

describe('the web edition keeps what is written', () => {
  it('brings back the text, the open book and the chapter after a reload', async () => {
    const page = await app.newPage({ locale: 'en-US' });
    await newBookWithText(page, ' The first line survives.');
    await page.getByRole('button', { name: 'Sidebar' }).click();
    await page.getByRole('button', { name: 'Add', exact: true }).click();
    await page.getByRole('button', { name: 'Add chapter' }).click();
    await editor(page).click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('Second chapter text.');
    await expect.poll(() => page.locator('.save-status').textContent()).toBe('Saved');
    await page.reload();
    await expect.poll(() => editor(page).textContent().then((t) => t ?? '')).toContain('Second chapter text.');
    await page.getByRole('button', { name: 'Chapter one' }).click();
    await expect.poll(() => editor(page).textContent().then((t) => t ?? '')).toContain('The first line survives.');
  });

  it('shows the failure when storage refuses a write, keeps the text, and recovers', async () => {
    const page = await app.newPage({ locale: 'en-US' });
    await newBookWithText(page, ' Before the failure.');
    await expect.poll(() => page.locator('.save-status').textContent()).toBe('Saved');
    await page.evaluate(() => {
      const put = IDBObjectStore.prototype.put;
      (window as unknown as { restorePut: () => void }).restorePut = () => (IDBObjectStore.prototype.put = put);
      IDBObjectStore.prototype.put = function () {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    await page.keyboard.type(' Written while failing.');
    await expect.poll(() => page.locator('.save-status').textContent()).toBe('Save failed — export your text');
    expect(await editor(page).textContent()).toContain('Written while failing.');
    await page.evaluate(() => (window as unknown as { restorePut: () => void }).restorePut());
    await page.keyboard.type(' Again.');
    await expect.poll(() => page.locator('.save-status').textContent()).toBe('Saved');
    await page.reload();
    await expect.poll(() => editor(page).textContent().then((t) => t ?? '')).toContain('Written while failing. Again.');
  });
});

describe('owners', () => {
  let vite: ViteDevServer;
  beforeAll(async () => {
    vite = await createServer({
      configFile: fileURLToPath(new URL('../vite.config.ts', import.meta.url)),
      server: { host: '127.0.0.1', port: 0 },
      logLevel: 'silent',
    });
    await vite.listen();
  });
  afterAll(() => vite.close());

  it('an account with no record shows an empty library; signing out brings the guest books back', async () => {
    const browser = await launchChromium();
    try {
      const page = await browser.newPage({ locale: 'en-US' });
      const url = vite.resolvedUrls!.local[0];
      await page.goto(url);
      await newBookWithText(page, ' Guest words.');
      await page.keyboard.press('Control+Shift+L');
      await expect.poll(() => page.locator('article.book-card').count()).toBe(1);
      // The same module instance the page runs, as the account client would reach it.
      const modelUrl = `/@fs${fileURLToPath(new URL('../workspace/model/workspace.ts', import.meta.url))}`;
      // A string, so the test runner leaves the page's own import() alone.
      const switchTo = (account: string) => page.evaluate(`import(${JSON.stringify(modelUrl)}).then((m) => m.switchOwner(${account}))`);
      await switchTo("{ id: 'acc-e2e' }");
      await expect.poll(() => page.locator('article.book-card').count()).toBe(0);
      await switchTo('null');
      await expect.poll(() => page.locator('article.book-card').count()).toBe(1);
      await page.reload();
      await expect.poll(() => page.locator('article.book-card').count()).toBe(1);
    } finally {
      await browser.close();
    }
  });
});
