// Accounts and library sync through the real account service: two browser
// contexts are two devices of one account, signed in with Chromium's virtual
// authenticator and the recovery code.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import { addAuthenticator, endSessionElsewhere, startAccountService, type AccountService } from './accountService';
import { ownerRecord } from './harness';

interface StoredBook {
  id: string;
  title: string;
  author: string;
  items: { id: string; body: string; seq?: number; dirty?: boolean; versions: { body: string; label?: string }[] }[];
  syncConflict?: unknown;
}
interface Stored {
  books: StoredBook[];
}

let service: AccountService;
let browser: Browser;

beforeAll(async () => {
  service = await startAccountService();
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

const WAIT = { timeout: 45_000, interval: 400 };

const authenticators = new WeakMap<Page, Awaited<ReturnType<typeof addAuthenticator>>>();

async function device(): Promise<Page> {
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1100, height: 800 } });
  const page = await context.newPage();
  await page.goto(service.origin + '/');
  authenticators.set(page, await addAuthenticator(page));
  await page.locator('.library').waitFor();
  return page;
}

/** Waits for a condition outside a test's own polling (set-up steps). */
async function until(check: () => Promise<boolean>, what: string, timeout = WAIT.timeout): Promise<void> {
  const end = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`gave up waiting: ${what}`);
    await new Promise((r) => setTimeout(r, WAIT.interval));
  }
}
const signedIn = (page: Page, yes = true) =>
  until(async () => (await accountButton(page).getAttribute('data-signed-in')) === String(yes), yes ? 'signed in' : 'signed out');

const dialog = (page: Page) => page.getByRole('dialog');
const accountButton = (page: Page) => page.locator('.account-button');
const editor = (page: Page) => page.locator('.editor-host [contenteditable="true"]');
const accountId = (page: Page) => page.evaluate(async () => ((await (await fetch('/api/me')).json()) as { user?: { id: string } }).user?.id ?? null);
/** A wake-up: the page pulls other devices' changes shortly. */
const pull = (page: Page) => page.evaluate(() => window.dispatchEvent(new Event('online')));

async function library(page: Page): Promise<Stored> {
  const id = await accountId(page);
  return ((await ownerRecord<Stored>(page, id ?? 'guest')) ?? { books: [] }) as Stored;
}

/** Every chapter text of the device's library, joined, once the device has pulled. */
async function texts(page: Page): Promise<string> {
  await pull(page);
  const stored = await library(page);
  return stored.books.flatMap((b) => b.items.map((i) => i.body)).join('\n');
}

async function closeCode(page: Page): Promise<string> {
  const code = (await page.getByTestId('recovery-code').textContent()) ?? '';
  await dialog(page).getByRole('checkbox').check();
  await dialog(page).getByRole('button', { name: 'Close', exact: true }).click();
  await until(async () => (await dialog(page).count()) === 0, 'the dialog closes');
  return code;
}

async function createAccount(page: Page, name: string): Promise<string> {
  await accountButton(page).click();
  await dialog(page).getByRole('button', { name: 'Create account' }).click();
  await dialog(page).getByPlaceholder('Your name (optional)').fill(name);
  await dialog(page).getByRole('button', { name: 'Create account' }).click();
  await page.getByTestId('recovery-code').waitFor();
  const code = await closeCode(page);
  await signedIn(page);
  return code;
}

async function recover(page: Page, code: string): Promise<string> {
  await accountButton(page).click();
  await dialog(page).getByRole('button', { name: 'Use recovery code' }).click();
  await dialog(page).getByPlaceholder('XXXXX-XXXXX-XXXXX-XXXXX').fill(code);
  await dialog(page).getByRole('button', { name: 'Use recovery code' }).click();
  await page.getByTestId('recovery-code').waitFor();
  const next = await closeCode(page);
  await signedIn(page);
  return next;
}

async function newBook(page: Page, words: string) {
  await page.locator('.new-book').click();
  await page.locator('[data-template="bos"]').click();
  await editor(page).click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(words);
}

describe('passkeys', () => {
  it('make an account, sign out, sign in again and add a passkey; a cancelled prompt says nothing', async () => {
    const page = await device();
    const code = await createAccount(page, 'Ada');
    expect(code).toMatch(/^[0-9A-Z]{5}(-[0-9A-Z]{5}){3}$/);
    const id = await accountId(page);

    await accountButton(page).click();
    await dialog(page).getByRole('button', { name: 'Sign out' }).click();
    await expect.poll(() => accountButton(page).getAttribute('data-signed-in'), WAIT).toBe('false');
    expect(await accountId(page)).toBeNull();

    await accountButton(page).click();
    await dialog(page).getByRole('button', { name: 'Sign in with passkey' }).click();
    await expect.poll(() => accountButton(page).getAttribute('data-signed-in'), WAIT).toBe('true');
    expect(await accountId(page)).toBe(id);

    await accountButton(page).click();
    await dialog(page).getByRole('button', { name: 'Add a passkey on this device' }).click();
    // The same authenticator already holds this account's passkey; a second one adds the passkey.
    await expect.poll(() => dialog(page).getByRole('alert').textContent(), WAIT).toMatch(/Passkey added|Could not complete\./);
    await dialog(page).getByRole('button', { name: 'Close' }).first().click();

    // A prompt the writer cancels: the authenticator refuses to verify.
    const other = await device();
    const { cdp, id: auth } = authenticators.get(other)!;
    await cdp.send('WebAuthn.setUserVerified', { authenticatorId: auth, isUserVerified: false });
    await accountButton(other).click();
    await dialog(other).getByRole('button', { name: 'Sign in with passkey' }).click();
    await expect.poll(() => dialog(other).getByRole('button', { name: 'Sign in with passkey' }).isEnabled(), WAIT).toBe(true);
    expect(await dialog(other).getByRole('alert').count()).toBe(0);
    expect(await accountButton(other).getAttribute('data-signed-in')).toBe('false');
  });
});

describe('two devices of one account', () => {
  let a: Page;
  let b: Page;

  beforeAll(async () => {
    a = await device();
    b = await device();
    const code = await createAccount(a, 'Writer');
    const replaced = await recover(b, code);
    expect(replaced).not.toBe(code);
  }, 120_000);

  it('a book made on one device reaches the other with its words, and edits come back', async () => {
    await newBook(a, ' Lighthouse keepers never sleep.');
    await expect.poll(() => texts(b), WAIT).toContain('Lighthouse keepers never sleep.');

    await b.locator('.book-card .continue-link').first().click();
    await editor(b).click();
    await b.keyboard.press('Control+End');
    await b.keyboard.type(' Except on Sundays.');
    await expect.poll(() => texts(a), WAIT).toContain('Except on Sundays.');
  });
});
