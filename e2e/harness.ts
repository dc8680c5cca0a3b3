// Serves the built web edition and opens it in Debian's Chromium with a fresh profile.
import { launchChromium } from '../scripts/chromium.mjs';
import { type Browser, type BrowserContext, type BrowserContextOptions, type Page } from 'playwright-core';
import type { Server } from 'node:http';
import { fileURLToPath } from 'node:url';
// @ts-expect-error a plain ES module without types
import { startServer } from '../scripts/serve.mjs';

const BUILD = fileURLToPath(new URL('../dist/web', import.meta.url));

export interface App {
  url: string;
  browser: Browser;
  newPage(options?: BrowserContextOptions & { query?: string }): Promise<Page>;
  close(): Promise<void>;
}

/**
 * The guest's stored Workspace record, read straight from the page's own database;
 * with `replace`, that record is written first and read back.
 */
export function guestRecord<T>(page: Page, replace?: T): Promise<T | undefined> {
  return page.evaluate(
    ([key, value]) =>
      new Promise<T | undefined>((done, fail) => {
        const open = indexedDB.open('keyval-store');
        open.onerror = () => fail(open.error);
        open.onsuccess = () => {
          const db = open.result;
          try {
            const tx = db.transaction('keyval', value === undefined ? 'readonly' : 'readwrite');
            const store = tx.objectStore('keyval');
            if (value !== undefined) store.put(value, key);
            const get = store.get(key);
            tx.oncomplete = () => {
              db.close();
              done(get.result as T | undefined);
            };
            tx.onerror = () => fail(tx.error);
          } catch (error) {
            db.close();
            fail(error);
          }
        };
      }),
    ['tomewright:platform:v1:guest', replace] as const,
  );
}

/** One server and one browser for a test file; each page gets its own fresh profile. */
export async function startApp(folder: string = BUILD): Promise<App> {
  const { server, url } = (await startServer(folder)) as { server: Server; url: string };
  const browser = await launchChromium();
  const contexts: BrowserContext[] = [];
  return {
    url,
    browser,
    async newPage(options = {}) {
      const { query = '', ...contextOptions } = options;
      const context = await browser.newContext(contextOptions);
      contexts.push(context);
      const page = await context.newPage();
      await page.goto(url + query);
      return page;
    },
    async close() {
      for (const context of contexts) await context.close().catch(() => undefined);
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}
