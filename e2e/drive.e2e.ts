// The Drive mirror in real Chromium: two devices (two browser profiles, guest
// libraries) and one fake Drive, with every request to Google caught by path;
// a book deleted for good on one stays gone on the other.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import type { Book } from '../workspace/model/types';
import type { FakeDrive, Failure } from '../workspace/cloud/drive/testing/fakeDrive';
import { CHANGE_DELAY } from '../workspace/cloud/drive/driveScheduler';
import { ensureDriveBuild, fakeGoogle, newFakeDrive } from './googleFakes';
import { guestRecord, startApp, type App } from './harness';

/** Passes run in the background: waits are for conditions, generously. */
const WAIT = 45_000;

let app: App;
let plain: App;

beforeAll(async () => {
  app = await startApp(await ensureDriveBuild());
  plain = await startApp();
}, 240_000);
afterAll(async () => {
  await app?.close();
  await plain?.close();
});

async function device(drive: FakeDrive, on: App = app): Promise<Page> {
  const page = await on.newPage({ locale: 'en-US', viewport: { width: 1200, height: 850 } });
  await fakeGoogle(page.context(), drive);
  return page;
}

const editor = (page: Page) => page.locator('.cm-content');
const card = (page: Page) => page.locator('.drive-card');

async function openAccount(page: Page): Promise<void> {
  if (await card(page).isVisible()) return;
  await page.getByRole('button', { name: 'Account', exact: true }).first().click();
  await card(page).waitFor();
}

async function closeAccount(page: Page): Promise<void> {
  if (await card(page).isVisible()) await page.keyboard.press('Escape');
}

async function connect(page: Page): Promise<void> {
  await openAccount(page);
  await page.getByRole('button', { name: 'Connect Google Drive' }).click();
  await expect.poll(() => card(page).getAttribute('data-drive-status'), { timeout: WAIT }).toMatch(/idle|syncing/);
}

/** Asks for passes until the condition holds. */
async function syncUntil(page: Page, condition: () => Promise<boolean> | boolean): Promise<void> {
  const end = Date.now() + WAIT;
  await openAccount(page);
  while (!(await condition())) {
    if (Date.now() > end) throw new Error('the mirror never reached the expected state');
    const now = page.getByRole('button', { name: 'Sync Drive now' });
    if (await now.isVisible()) await now.click();
    await page.waitForTimeout(500);
  }
}

/** The end of the newest pass that ended well, to the millisecond; null before the first. */
const lastPass = (page: Page) => card(page).locator('.drive-last time').getAttribute('datetime', { timeout: 1000 }).catch(() => null);

/** Waits for a pass begun after this call to end well, asking again after a failed one. */
async function passAfter(page: Page): Promise<void> {
  await openAccount(page);
  // A pass under way may have begun before the call: it ends first.
  await expect.poll(() => card(page).getAttribute('data-drive-status'), { timeout: WAIT }).not.toBe('syncing');
  const before = await lastPass(page);
  await page.getByRole('button', { name: 'Sync Drive now' }).click();
  await syncUntil(page, async () => (await lastPass(page)) !== before && (await card(page).getAttribute('data-drive-status')) === 'idle');
}

/** Waits out the edit's debounce and any pass it starts, asking again after a failed one. */
async function quiet(page: Page): Promise<void> {
  const end = Date.now() + WAIT;
  let calm = 0;
  while (calm < 2) {
    if (Date.now() > end) throw new Error('the mirror never settled');
    const status = await card(page).getAttribute('data-drive-status');
    calm = status === 'idle' ? calm + 1 : 0;
    if (status === 'error') await page.getByRole('button', { name: 'Sync Drive now' }).click();
    await page.waitForTimeout(calm === 1 ? CHANGE_DELAY + 1000 : 500);
  }
}

async function library(page: Page): Promise<Book[]> {
  return ((await guestRecord<{ books: Book[] }>(page))?.books ?? []).filter((b) => !b.trashed);
}

const chapterBodies = (book: Book | undefined) => (book?.items ?? []).filter((i) => i.kind === 'chapter' && !i.trashed).map((i) => i.body);

async function typeAtEnd(page: Page, text: string): Promise<void> {
  await editor(page).click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
}

async function newBook(page: Page, template: string): Promise<void> {
  await page.getByRole('button', { name: 'New', exact: true }).click();
  await page.locator(`[data-template="${template}"]`).click();
  await editor(page).waitFor();
}

async function backToLibrary(page: Page): Promise<void> {
  await page.locator('.title-button').click();
  await page.locator('.library').waitFor();
}

async function openFirstBook(page: Page): Promise<void> {
  await page.locator('article.book-card .continue-link').first().click();
  await editor(page).waitFor();
}

describe('the Drive mirror between two devices', () => {
  it('carries a book from A to B and edits back, keeps both texts of a chapter changed on both sides, and follows Drive’s trash', async () => {
    const drive = newFakeDrive();
    const a = await device(drive);
    await newBook(a, 'novella');
    await typeAtEnd(a, ' Alpha words.');
    await backToLibrary(a);
    await connect(a);
    await expect.poll(() => a.locator('.library-header [data-connected]').getAttribute('data-connected')).toBe('true');

    let made: Book | undefined;
    await syncUntil(a, async () => {
      made = (await library(a))[0];
      const folder = drive.live().find((f) => f.appProperties.twBook === made?.id);
      const files = folder ? drive.live().filter((f) => f.parents.includes(folder.id)) : [];
      return files.some((f) => f.name === 'kitap.json') && files.filter((f) => f.name.endsWith('.md')).length === made!.items.filter((i) => i.kind === 'chapter').length;
    });
    const root = drive.live().find((f) => f.appProperties.twRoot === '1')!;
    expect(root.name).toBe('Tomewright');
    const folder = drive.live().find((f) => f.appProperties.twBook === made!.id)!;
    expect(folder.parents).toEqual([root.id]);
    expect(drive.live().some((f) => f.parents.includes(folder.id) && drive.text(f).includes('Alpha words.'))).toBe(true);

    const b = await device(drive);
    await connect(b);
    await syncUntil(b, async () => chapterBodies((await library(b))[0]).some((t) => t.includes('Alpha words.')));
    await closeAccount(b);
    await openFirstBook(b);
    await typeAtEnd(b, ' Beta words.');
    await backToLibrary(b);
    await syncUntil(b, () => drive.live().some((f) => drive.text(f).includes('Beta words.')));
    await syncUntil(a, async () => chapterBodies((await library(a))[0]).some((t) => t.includes('Alpha words. Beta words.')));

    // The same chapter changed on both sides before either passes.
    await closeAccount(a);
    await openFirstBook(a);
    await typeAtEnd(a, ' From A.');
    await backToLibrary(a);
    await closeAccount(b);
    await openFirstBook(b);
    await typeAtEnd(b, ' From B.');
    await backToLibrary(b);
    await syncUntil(a, () => drive.live().some((f) => drive.text(f).includes('From A.')));
    await syncUntil(b, async () => chapterBodies((await library(b))[0]).some((t) => t.includes('From A.')));
    const onB = (await library(b))[0];
    const copy = onB.items.find((i) => i.title === '__conflict__')!;
    expect(copy.body).toContain('Alpha words. Beta words. From B.');
    const taken = onB.items[onB.items.indexOf(copy) - 1];
    expect(taken.body).toContain('Alpha words. Beta words. From A.');
    expect((taken as unknown as { versions: { label?: string }[] }).versions[0]).toMatchObject({ label: 'drive' });
    await syncUntil(b, () => drive.live().some((f) => f.appProperties.twConflict === '1' && f.name.endsWith('(çakışan kopya).md')));
    await syncUntil(a, async () => chapterBodies((await library(a))[0]).some((t) => t.includes('From B.')));

    // A chapter trashed on Drive goes to the book's trash on A, text and all, since A did not change it.
    const last = (await library(a))[0].items.filter((i) => i.kind === 'chapter').at(-1)!;
    const file = drive.live().find((f) => f.appProperties.twId === last.id)!;
    drive.change(file.id, { trashed: true });
    await syncUntil(a, async () => (await library(a))[0].items.some((i) => i.id === last.id && i.trashed !== undefined));
    expect((await library(a))[0].items.find((i) => i.id === last.id)!.body).toBe(last.body);
  });

  it('does not make again a book deleted for good on one device from the other that still links it', async () => {
    const drive = newFakeDrive();
    const a = await device(drive);
    await newBook(a, 'bos');
    await typeAtEnd(a, ' Doomed words.');
    await backToLibrary(a);
    await connect(a);
    let id = '';
    const folderOf = () => drive.live().find((f) => f.appProperties.twBook === id);
    await syncUntil(a, async () => {
      id = (await library(a))[0]?.id ?? '';
      return id !== '' && folderOf() !== undefined;
    });
    const b = await device(drive);
    await connect(b);
    const onB = async () => ((await guestRecord<{ books: Book[] }>(b))?.books ?? []).find((x) => x.id === id);
    await syncUntil(b, async () => (await onB())?.drive?.folderId !== undefined);
    await closeAccount(b);

    await closeAccount(a);
    await a.locator('article.book-card').first().getByRole('button', { name: 'Delete' }).click();
    await a.locator('.trash-row').getByRole('button', { name: 'Delete forever' }).click();
    await a.getByRole('dialog').getByRole('button', { name: 'Yes, delete forever' }).click();
    const noted = () => drive.live().some((f) => f.appProperties.twRoot === '1' && f.appProperties[`twGone.${id}`] !== undefined);
    await syncUntil(a, () => folderOf() === undefined && noted());

    // The other device's passes keep the book in its trash, marked, and make no folder for it.
    await syncUntil(b, async () => (await onB())?.goneElsewhere !== undefined);
    await passAfter(b);
    expect(folderOf()).toBeUndefined();
    const kept = (await onB())!;
    expect(kept.trashed).toBeDefined();
    expect(chapterBodies(kept).join('\n')).toContain('Doomed words.');
    await closeAccount(b);
    await expect.poll(() => b.locator('.trash-row .trash-note').textContent(), { timeout: WAIT }).toBe('Deleted on another device');
  });

  it('leaves words typed while a pass downloads the chapter alone, and keeps both texts at the next pass', async () => {
    const drive = newFakeDrive();
    const a = await device(drive);
    await newBook(a, 'bos');
    await typeAtEnd(a, ' Base.');
    await backToLibrary(a);
    await connect(a);
    await syncUntil(a, () => drive.live().some((f) => f.appProperties.twId && drive.text(f).includes('Base.')));
    const file = drive.live().find((f) => f.appProperties.twId)!;
    drive.change(file.id, {}, drive.text(file) + ' Changed in Drive.');

    // Drive's answer to the download waits until the writer has typed.
    let release!: () => void;
    let downloading!: () => void;
    const typed = new Promise<void>((done) => (release = done));
    const started = new Promise<void>((done) => (downloading = done));
    const handle = drive.handle.bind(drive);
    drive.handle = async (request) => {
      if (request.url.includes(`/files/${file.id}?alt=media`)) {
        downloading();
        await typed;
      }
      return handle(request);
    };
    await a.getByRole('button', { name: 'Sync Drive now' }).click();
    await started;
    await closeAccount(a);
    await openFirstBook(a);
    await typeAtEnd(a, ' Typed meanwhile.');
    release();
    await backToLibrary(a);
    await syncUntil(a, async () => (await library(a))[0]?.items.some((i) => i.title === '__conflict__'));
    const texts = chapterBodies((await library(a))[0]);
    expect(texts.some((t) => t.includes('Changed in Drive.') && !t.includes('Typed meanwhile.'))).toBe(true);
    expect(texts.some((t) => t.includes('Typed meanwhile.'))).toBe(true);
  });

  it('finishes, after a failure at any call of a pass, with nothing lost or doubled on Drive', async () => {
    const drive = newFakeDrive();
    const a = await device(drive);
    await newBook(a, 'bos');
    await backToLibrary(a);
    await connect(a);
    await syncUntil(a, () => drive.live().some((f) => f.name === 'kitap.json'));
    await quiet(a);
    // A round counts every call from before the edit until the mirror is quiet
    // again, so the edit's own debounced pass never runs before the count
    // starts or spills into the next round.
    const round = async (words: string, failure?: Failure, n = 0) => {
      await closeAccount(a);
      await openFirstBook(a);
      const start = drive.count;
      if (failure) drive.failAt(n, failure);
      await typeAtEnd(a, ` ${words}`);
      await backToLibrary(a);
      await syncUntil(a, () => drive.live().some((f) => f.appProperties.twId && drive.text(f).includes(words)));
      await quiet(a);
      drive.failures.clear();
      return drive.count - start;
    };
    // A pass that carries one edited chapter, counted without failures; the
    // smaller of two counts leaves out a once-a-minute idle pass.
    const calls = Math.min(await round('Clean round.'), await round('Clean round again.'));
    expect(calls).toBeGreaterThanOrEqual(4);
    for (const failure of ['500', 'drop'] as Failure[]) {
      for (let n = 1; n <= calls; n++) {
        const used = await round(`Round ${failure} ${n}.`, failure, n);
        // The failing call was made, and a later pass finished the work.
        expect(used).toBeGreaterThan(n);
        const chapters = drive.live().filter((f) => f.appProperties.twId);
        expect(new Set(chapters.map((f) => f.appProperties.twId)).size).toBe(chapters.length);
        expect(drive.live().filter((f) => f.name === 'kitap.json')).toHaveLength(1);
        expect(drive.live().filter((f) => f.appProperties.twRoot)).toHaveLength(1);
      }
    }
    const text = chapterBodies((await library(a))[0]).join('');
    for (const failure of ['500', 'drop']) for (let n = 1; n <= calls; n++) expect(text).toContain(`Round ${failure} ${n}.`);
  }, 420_000);
});

describe('the web edition’s content policy', () => {
  it('lets the page reach Google’s API host and nothing else outside its own', async () => {
    const page = await device(newFakeDrive());
    const refused = await page.evaluate(
      () =>
        new Promise<string>((done) => {
          document.addEventListener('securitypolicyviolation', (event) => done(`${event.effectiveDirective} ${event.blockedURI}`), { once: true });
          void fetch('https://example.org/elsewhere').catch(() => undefined);
        }),
    );
    expect(refused).toBe('connect-src https://example.org/elsewhere');
    const allowed = await page.evaluate(() => fetch('https://www.googleapis.com/drive/v3/about').then((r) => r.status));
    expect(allowed).toBe(401);
  });

  it('refuses to be framed by any page, whoever serves it', async () => {
    const page = await device(newFakeDrive());
    const answer = await page.request.get(page.url());
    expect(answer.headers()['content-security-policy']).toContain("frame-ancestors 'none'");
  });
});

describe('a build without a client id', () => {
  it('still shows the Drive card and says Drive is not set up on this server, offering no button', async () => {
    const page = await device(newFakeDrive(), plain);
    await openAccount(page);
    await expect(card(page).getAttribute('data-drive-status')).resolves.toBe('off');
    await expect.poll(() => card(page).locator('.drive-text').textContent()).toBe('Google Drive is not set up on this server.');
    expect(await page.getByRole('button', { name: 'Connect Google Drive' }).count()).toBe(0);
  });
});
