// Serves the built web edition and opens it in Debian's Chromium with a fresh profile.
import { launchChromium } from '../scripts/chromium.mjs';
import { type Browser, type BrowserContext, type BrowserContextOptions, type Page } from 'playwright-core';
import type { Server } from 'node:http';
import { fileURLToPath } from 'node:url';
// @ts-expect-error a plain ES module without types
import { startServer } from '../scripts/serve.mjs';

/** The build under test; another can be named, e.g. to see a test fail on an older build. */
const BUILD = process.env.TW_E2E_BUILD ?? fileURLToPath(new URL('../dist/web', import.meta.url));

export interface App {
  url: string;
  browser: Browser;
  newPage(options?: BrowserContextOptions & { query?: string }): Promise<Page>;
  close(): Promise<void>;
}

/**
 * The guest's stored Workspace, read straight from the page's own database and
 * put together from its head and pieces (`versions` gathered from the item's
 * version records, newest first). With `replace`, the library is first
 * replaced by that record, stored the way an older version kept it (one record),
 * so the page carries it over at its next load.
 */
export function guestRecord<T>(page: Page, replace?: T): Promise<T | undefined> {
  return ownerRecord(page, 'guest', replace);
}

/** The same for any owner: "guest" or an account's id. */
export function ownerRecord<T>(page: Page, owner: string, replace?: T): Promise<T | undefined> {
  return page.evaluate(
    ([value, who]) =>
      new Promise<T | undefined>((done, fail) => {
        const head = `tomewright:platform:v4:${who}`;
        const legacy = `tomewright:platform:v1:${who}`;
        const open = indexedDB.open('keyval-store');
        open.onerror = () => fail(open.error);
        open.onsuccess = () => {
          const db = open.result;
          try {
            const tx = db.transaction('keyval', value === undefined ? 'readonly' : 'readwrite');
            const store = tx.objectStore('keyval');
            const range = IDBKeyRange.bound(head, head + '\uffff');
            if (value !== undefined) {
              store.delete(range);
              store.put(value, legacy);
              localStorage.removeItem(`tomewright:journal:${who}`);
            }
            const keys = store.getAllKeys(range);
            const values = store.getAll(range);
            const old = store.get(legacy);
            tx.oncomplete = () => {
              db.close();
              const pieces = new Map(keys.result.map((k, i) => [String(k), values.result[i]]));
              const stored = pieces.get(head) as { books: { id: string; items: { id: string }[] }[] } | undefined;
              if (!stored) return done(old.result as T | undefined);
              const books = stored.books.map((book) => ({
                ...book,
                items: book.items.map((item) => {
                  const piece = `${encodeURIComponent(book.id)}/${encodeURIComponent(item.id)}`;
                  // Each version is a record of its own; its key sorts by time.
                  const versionKeys = [...pieces.keys()].filter((k) => k.startsWith(`${head}:version:${piece}:`)).sort().reverse();
                  return { ...item, body: pieces.get(`${head}:body:${piece}`), versions: versionKeys.map((k) => pieces.get(k)) };
                }),
              }));
              done({ ...stored, books } as T);
            };
            tx.onerror = () => fail(tx.error);
          } catch (error) {
            db.close();
            fail(error);
          }
        };
      }),
    [replace, owner] as const,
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
