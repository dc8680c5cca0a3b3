// Devices of one account in the browser tests: fresh browser contexts against
// the real account service, an account made on one, more devices let in by
// the code the first approves or by the recovery code, and the waits that go
// with them.
import { expect } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { addAuthenticator } from './accountService';

export const WAIT = { timeout: 45_000, interval: 300 };
export const dialog = (page: Page) => page.getByRole('dialog');
export const accountButton = (page: Page) => page.locator('.account-button');
export const signedIn = (page: Page) => accountButton(page).getAttribute('data-signed-in');
export const accountId = (page: Page) =>
  page.evaluate(async () => ((await (await fetch('/api/me')).json()) as { user?: { id: string } }).user?.id ?? null);

/** Waits for a condition; usable in set-up hooks and helpers, where expect.poll is not. */
export async function until(check: () => Promise<boolean>, what: string, timeout = WAIT.timeout): Promise<void> {
  const end = Date.now() + timeout;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`gave up waiting: ${what}`);
    await new Promise((r) => setTimeout(r, WAIT.interval));
  }
}

export const untilSignedIn = (page: Page, yes = true) =>
  until(async () => (await signedIn(page)) === String(yes), yes ? 'signed in' : 'signed out');

/** The passkey authenticator each device was opened with. */
export const authenticators = new WeakMap<Page, Awaited<ReturnType<typeof addAuthenticator>>>();

/** A fresh browser profile on the service's web edition, with a passkey authenticator unless asked not to. */
export async function device(browser: Browser, origin: string, withPasskey = true): Promise<Page> {
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1100, height: 800 } });
  const page = await context.newPage();
  await page.goto(origin + '/');
  if (withPasskey) authenticators.set(page, await addAuthenticator(page));
  await page.locator('.library').waitFor();
  return page;
}

/** A wake-up: the page pulls other devices' changes shortly (between passes; one under way finishes first). */
export const pull = (page: Page) =>
  page.evaluate(() => {
    if (document.querySelector('.account-button')?.getAttribute('data-sync-status') !== 'syncing') window.dispatchEvent(new Event('online'));
  });

export async function toLibrary(page: Page) {
  if ((await page.locator('.library').count()) === 0) await page.locator('.title-button').click();
  await page.locator('.library').waitFor();
}

export async function closeCode(page: Page): Promise<string> {
  const code = (await page.getByTestId('recovery-code').textContent()) ?? '';
  await dialog(page).getByRole('checkbox').check();
  await dialog(page).getByRole('button', { name: 'Close', exact: true }).click();
  // The offer of this device's guest books may follow it.
  await until(async () => (await page.getByRole('dialog', { name: 'Keep your recovery code' }).count()) === 0, 'the code closes');
  return code;
}

export async function createAccount(page: Page, name = ''): Promise<string> {
  await accountButton(page).click();
  await dialog(page).getByRole('button', { name: 'Create account' }).click();
  if (name) await dialog(page).getByPlaceholder('Your name (optional)').fill(name);
  await dialog(page).getByRole('button', { name: 'Create account' }).click();
  await page.getByTestId('recovery-code').waitFor();
  const code = await closeCode(page);
  await untilSignedIn(page);
  return code;
}

/** Signs in with the recovery code; gives the code that replaced it. */
export async function recover(page: Page, code: string): Promise<string> {
  await accountButton(page).click();
  await dialog(page).getByRole('button', { name: 'Use recovery code' }).click();
  await dialog(page).getByPlaceholder('XXXXX-XXXXX-XXXXX-XXXXX').fill(code);
  await dialog(page).getByRole('button', { name: 'Use recovery code' }).click();
  await page.getByTestId('recovery-code').waitFor();
  const next = await closeCode(page);
  await untilSignedIn(page);
  return next;
}

/** B asks with a code, A approves it; gives the code B showed. Leaves A's dialog open. */
export async function addDevice(a: Page, b: Page): Promise<string> {
  await accountButton(b).click();
  await dialog(b).getByRole('button', { name: 'Sign in with another device' }).click();
  const code = (await b.getByTestId('device-code').textContent()) ?? '';
  expect(code).toMatch(/^[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}$/);
  expect(await dialog(b).locator('.device-description').textContent()).toContain('Chrom');

  await accountButton(a).click();
  await dialog(a).getByRole('button', { name: 'Approve a new device' }).click();
  await dialog(a).getByLabel('Code shown on the new device').fill(code.toLowerCase());
  await dialog(a).getByRole('button', { name: 'Continue' }).click();
  await dialog(a).locator('.device-asking').waitFor();
  expect(await dialog(a).locator('.device-asking').textContent()).toContain('Chrom');
  await dialog(a).getByRole('button', { name: 'Approve', exact: true }).click();
  await until(async () => (await dialog(a).getByRole('alert').textContent()) === 'Approved. The new device is signing in.', 'the approval');
  await untilSignedIn(b);
  await until(async () => (await dialog(b).count()) === 0, 'the new device’s dialog to close');
  return code;
}
