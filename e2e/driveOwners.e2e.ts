// The Drive mirror across owners, in real Chromium on the development server so
// the test can switch owners the way the account client does: a switch in the
// middle of a pass writes nothing into the new owner's library or under its
// root, and a signed-in library is mirrored one way under the account's root.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { fileURLToPath } from 'node:url';
import { createServer, type ViteDevServer } from 'vite';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import { FAKE_CLIENT_ID, fakeGoogle, newFakeDrive } from './googleFakes';
import type { FakeDrive } from '../workspace/cloud/drive/testing/fakeDrive';

const WAIT = 45_000;
let vite: ViteDevServer;
let browser: Browser;

beforeAll(async () => {
  process.env.VITE_GOOGLE_CLIENT_ID = FAKE_CLIENT_ID;
  vite = await createServer({
    configFile: fileURLToPath(new URL('../vite.config.ts', import.meta.url)),
    server: { host: '127.0.0.1', port: 0 },
    logLevel: 'silent',
  });
  await vite.listen();
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
  await vite?.close();
});

const modelUrl = `/@fs${fileURLToPath(new URL('../workspace/model/workspace.ts', import.meta.url))}`;
/** What the account client does on sign-in and sign-out. A string, so the runner leaves the page's import() alone. */
const switchTo = (page: Page, account: string) => page.evaluate(`import(${JSON.stringify(modelUrl)}).then((m) => m.switchOwner(${account}))`);
const mirrorUrl = `/@fs${fileURLToPath(new URL('../workspace/cloud/drive/startDriveMirror.ts', import.meta.url))}`;
/** Whether the page's Drive pass is under way. */
const passRunning = (page: Page) =>
  page.evaluate(`import(${JSON.stringify(mirrorUrl)}).then((m) => m.driveMirror.scheduler.running)`) as Promise<boolean>;

/** Holds the answer to the Nth Drive call from now until let go. */
function holdCall(drive: FakeDrive, n: number): { reached: Promise<void>; letGo(): void } {
  const target = drive.count + n;
  let reach!: () => void;
  let letGo!: () => void;
  const reached = new Promise<void>((done) => (reach = done));
  const gate = new Promise<void>((done) => (letGo = done));
  const handle = drive.handle.bind(drive);
  drive.handle = async (request) => {
    // The fake counts the call before its first wait.
    const mine = drive.count + 1;
    const answer = await handle(request);
    if (mine === target) {
      reach();
      await gate;
    }
    return answer;
  };
  return { reached, letGo };
}

const card = (page: Page) => page.locator('.drive-card');
const status = (page: Page) => card(page).getAttribute('data-drive-status');

async function open(drive: ReturnType<typeof newFakeDrive>): Promise<Page> {
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1200, height: 850 } });
  await fakeGoogle(context, drive);
  const page = await context.newPage();
  await page.goto(vite.resolvedUrls!.local[0]);
  return page;
}

async function newBookWithText(page: Page, text: string): Promise<void> {
  await page.getByRole('button', { name: 'New', exact: true }).click();
  await page.locator('[data-template="bos"]').click();
  await page.locator('.cm-content').click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
  await page.keyboard.press('Control+Shift+L');
  await page.locator('.library').waitFor();
}

async function openAccount(page: Page): Promise<void> {
  if (!(await card(page).isVisible())) await page.getByRole('button', { name: 'Account', exact: true }).first().click();
  await card(page).waitFor();
}

describe('Drive and owners', () => {
  it('stops a pass when the owner changes under it, and the guest’s pass finishes after signing out', async () => {
    const drive = newFakeDrive();
    const page = await open(drive);
    await newBookWithText(page, ' Guest words.');
    // A call early in the first pass (the listing of the book folders) answers only when let go.
    const held = holdCall(drive, 5);
    await openAccount(page);
    await page.getByRole('button', { name: 'Connect Google Drive' }).click();
    await held.reached;
    expect(await passRunning(page)).toBe(true);
    await switchTo(page, "{ id: 'acct-mid' }");
    await expect.poll(() => page.locator('article.book-card').count()).toBe(0);
    // The account never connected Drive; the held answer comes back to a pass whose owner is gone.
    await openAccount(page);
    await expect.poll(() => status(page)).toBe('off');
    held.letGo();
    await expect.poll(() => passRunning(page), { timeout: WAIT }).toBe(false);
    expect(drive.live().filter((f) => f.appProperties.twId || f.appProperties.twKind)).toEqual([]);
    expect(drive.live().some((f) => f.appProperties.twRoot?.startsWith('acct:'))).toBe(false);
    expect(await page.locator('article.book-card').count()).toBe(0);
    expect(await status(page)).toBe('off');

    await switchTo(page, 'null');
    await expect.poll(() => page.locator('article.book-card').count()).toBe(1);
    await openAccount(page);
    await expect
      .poll(() => drive.live().some((f) => f.appProperties.twId && drive.text(f).includes('Guest words.')), { timeout: WAIT })
      .toBe(true);
    await expect.poll(() => status(page), { timeout: WAIT }).toBe('idle');
  });

  it('mirrors a signed-in library one way, under the account’s own root', async () => {
    const drive = newFakeDrive();
    const page = await open(drive);
    await switchTo(page, "{ id: 'u1' }");
    await newBookWithText(page, ' Account words.');
    await openAccount(page);
    await page.getByRole('button', { name: 'Connect Google Drive' }).click();
    const chapter = () => drive.live().find((f) => f.appProperties.twId);
    await expect.poll(() => chapter() !== undefined, { timeout: WAIT }).toBe(true);
    const root = drive.live().find((f) => f.appProperties.twRoot)!;
    expect(root).toMatchObject({ name: 'Tomewright', appProperties: { twRoot: 'acct:u1' } });

    const file = chapter()!;
    drive.change(file.id, {}, '# Changed in Drive\n\nNot taken.');
    drive.put({ name: '09-By hand.md', parents: file.parents, appProperties: { twId: 'by-hand', twKind: 'chapter' } }, 'by hand');
    await expect.poll(() => status(page), { timeout: WAIT }).toBe('idle');
    await page.getByRole('button', { name: 'Sync Drive now' }).click();
    await expect.poll(() => drive.text(drive.files.get(file.id)!), { timeout: WAIT }).toContain('Account words.');
    await page.keyboard.press('Escape');
    // The card's own "Continue" button: the middle of the card may be its text, which opens nothing.
    await page.locator('article.book-card .continue-link').first().click();
    await expect.poll(() => page.locator('.cm-content').textContent()).toContain('Account words.');
    expect(await page.locator('.cm-content').textContent()).not.toContain('Not taken.');
  });
});
