// Devices of one account in the browser tests: fresh browser contexts against
// the real account service, an account made on one, and more devices let in
// by the code the first approves.
import { afterAll, beforeAll, expect } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import { addAuthenticator, startAccountService, type AccountService } from './accountService';

export const WAIT = { timeout: 45_000, interval: 300 };
export const dialog = (page: Page) => page.getByRole('dialog');
export const accountButton = (page: Page) => page.locator('.account-button');
export const signedIn = (page: Page) => accountButton(page).getAttribute('data-signed-in');
export const accountId = (page: Page) =>
  page.evaluate(async () => ((await (await fetch('/api/me')).json()) as { user?: { id: string } }).user?.id ?? null);

/** Waits until the value read is the one wanted; usable in set-up hooks, where expect.poll is not. */
export async function until<T>(read: () => Promise<T>, wanted: T, what: string, timeout = WAIT.timeout): Promise<void> {
  const end = Date.now() + timeout;
  let last: T | undefined;
  while ((last = await read()) !== wanted) {
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}: ${String(last)}`);
    await new Promise((r) => setTimeout(r, WAIT.interval));
  }
}

/** A fresh browser profile on the service's web edition, with a passkey authenticator unless asked not to. */
export async function device(browser: Browser, origin: string, withPasskey = true): Promise<Page> {
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1100, height: 800 } });
  const page = await context.newPage();
  await page.goto(origin + '/');
  if (withPasskey) await addAuthenticator(page);
  await page.locator('.library').waitFor();
  return page;
}

export async function closeCode(page: Page): Promise<string> {
  const code = (await page.getByTestId('recovery-code').textContent()) ?? '';
  await dialog(page).getByRole('checkbox').check();
  await dialog(page).getByRole('button', { name: 'Close', exact: true }).click();
  await until(() => dialog(page).count(), 0, 'the dialog to close');
  return code;
}

export async function createAccount(page: Page): Promise<string> {
  await accountButton(page).click();
  await dialog(page).getByRole('button', { name: 'Create account' }).click();
  await dialog(page).getByRole('button', { name: 'Create account' }).click();
  await page.getByTestId('recovery-code').waitFor();
  const code = await closeCode(page);
  await until(() => signedIn(page), 'true', 'signed in');
  return code;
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
  await until(() => dialog(a).getByRole('alert').textContent(), 'Approved. The new device is signing in.', 'the approval');
  await until(() => signedIn(b), 'true', 'the new device signed in');
  await until(() => dialog(b).count(), 0, 'the new device’s dialog to close');
  return code;
}

/** The real service and Chromium for the tests of one file: started before them, stopped after. */
export function withServiceAndBrowser(): { service: () => AccountService; browser: () => Browser } {
  let service: AccountService | undefined;
  let browser: Browser | undefined;
  beforeAll(async () => {
    service = await startAccountService();
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
    await service?.stop();
  });
  return { service: () => service!, browser: () => browser! };
}
