// Adding a device through the real account service: a new browser signs in by
// a code approved on a signed-in one, the first stays in, each device can sign
// another out and says why it was signed out, and the recovery code warns
// before and after it replaces itself.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import { addAuthenticator, startAccountService, type AccountService } from './accountService';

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

const WAIT = { timeout: 45_000, interval: 300 };
const dialog = (page: Page) => page.getByRole('dialog');
const accountButton = (page: Page) => page.locator('.account-button');
const signedIn = (page: Page) => accountButton(page).getAttribute('data-signed-in');
const accountId = (page: Page) => page.evaluate(async () => ((await (await fetch('/api/me')).json()) as { user?: { id: string } }).user?.id ?? null);

async function device(withPasskey = true): Promise<Page> {
  const context = await browser.newContext({ locale: 'en-US', viewport: { width: 1100, height: 800 } });
  const page = await context.newPage();
  await page.goto(service.origin + '/');
  if (withPasskey) await addAuthenticator(page);
  await page.locator('.library').waitFor();
  return page;
}

async function closeCode(page: Page): Promise<string> {
  const code = (await page.getByTestId('recovery-code').textContent()) ?? '';
  await dialog(page).getByRole('checkbox').check();
  await dialog(page).getByRole('button', { name: 'Close', exact: true }).click();
  await expect.poll(() => dialog(page).count(), WAIT).toBe(0);
  return code;
}

async function createAccount(page: Page): Promise<string> {
  await accountButton(page).click();
  await dialog(page).getByRole('button', { name: 'Create account' }).click();
  await dialog(page).getByRole('button', { name: 'Create account' }).click();
  await page.getByTestId('recovery-code').waitFor();
  const code = await closeCode(page);
  await expect.poll(() => signedIn(page), WAIT).toBe('true');
  return code;
}

/** B asks with a code, A approves it; gives the code B showed. */
async function addDevice(a: Page, b: Page): Promise<string> {
  await accountButton(b).click();
  await dialog(b).getByRole('button', { name: 'Sign in with another device' }).click();
  const code = (await b.getByTestId('device-code').textContent()) ?? '';
  expect(code).toMatch(/^[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}$/);
  await expect.poll(() => dialog(b).locator('.device-description').textContent()).toContain('Chrom');

  await accountButton(a).click();
  await dialog(a).getByRole('button', { name: 'Approve a new device' }).click();
  await dialog(a).getByLabel('Code shown on the new device').fill(code.toLowerCase());
  await dialog(a).getByRole('button', { name: 'Continue' }).click();
  await expect.poll(() => dialog(a).locator('.device-asking').textContent(), WAIT).toContain('Chrom');
  await dialog(a).getByRole('button', { name: 'Approve', exact: true }).click();
  await expect.poll(() => dialog(a).getByRole('alert').textContent(), WAIT).toBe('Approved. The new device is signing in.');
  await expect.poll(() => signedIn(b), WAIT).toBe('true');
  return code;
}

describe('a second device', () => {
  it('signs in with a code approved on the first, which stays signed in, and can be signed out from there', async () => {
    const a = await device();
    const b = await device(false);
    await createAccount(a);
    await addDevice(a, b);
    expect(await accountId(b)).toBe(await accountId(a));
    expect(await signedIn(a)).toBe('true');

    // The first device lists both; signing the new one out from there tells the new one why.
    const rows = dialog(a).locator('.device-row', { hasText: 'Last seen' });
    await expect.poll(() => rows.count(), WAIT).toBe(2);
    await expect.poll(() => dialog(a).locator('.device-row', { hasText: 'This device' }).count()).toBe(1);
    await dialog(a).locator('.device-row', { hasNotText: 'This device' }).getByRole('button', { name: /^Sign out/ }).click();
    await expect.poll(() => rows.count(), WAIT).toBe(1);
    await b.evaluate(() => window.dispatchEvent(new Event('online')));
    await expect.poll(() => signedIn(b), WAIT).toBe('false');
    await expect.poll(() => b.locator('.signed-out-notice').getAttribute('data-reason'), WAIT).toBe('signed-out');
    expect(await signedIn(a)).toBe('true');
  });

  it('"Sign in with passkey" on a device without one says so and points to the other ways', async () => {
    // An authenticator that holds no passkey for this service.
    const page = await device();
    await accountButton(page).click();
    await dialog(page).getByRole('button', { name: 'Sign in with passkey' }).click();
    await expect.poll(() => dialog(page).getByRole('alert').textContent(), WAIT).toContain('No passkey was used');
    await expect.poll(() => dialog(page).getByRole('alert').textContent()).toContain('another device');
  });

  it('the recovery code warns before use, says afterwards the old one is void, and the other device says why it was signed out', async () => {
    const a = await device();
    const b = await device(false);
    const code = await createAccount(a);
    await accountButton(b).click();
    await dialog(b).getByRole('button', { name: 'Use recovery code' }).click();
    expect(await dialog(b).locator('.recover-warning').textContent()).toContain('signs out all your other devices');
    await dialog(b).getByPlaceholder('XXXXX-XXXXX-XXXXX-XXXXX').fill(code);
    await dialog(b).getByRole('button', { name: 'Use recovery code' }).click();
    await b.getByTestId('recovery-code').waitFor();
    expect(await dialog(b).locator('.code-replaced').textContent()).toBe('Your previous recovery code no longer works. Keep this new one.');
    const next = await closeCode(b);
    expect(next).not.toBe(code);

    await a.evaluate(() => window.dispatchEvent(new Event('online')));
    await expect.poll(() => signedIn(a), WAIT).toBe('false');
    await expect.poll(() => a.locator('.signed-out-notice').getAttribute('data-reason'), WAIT).toBe('recovery');
    expect(await a.locator('.signed-out-notice').textContent()).toContain('not your account’s');

    // A fresh code after the passkey check, on the device that holds the passkey.
    await a.locator('.signed-out-notice').getByRole('button', { name: 'Sign in again' }).click();
    await dialog(a).getByRole('button', { name: 'Sign in with passkey' }).click();
    await expect.poll(() => signedIn(a), WAIT).toBe('true');
    expect(await a.locator('.signed-out-notice').count()).toBe(0);
    await accountButton(a).click();
    await dialog(a).getByRole('button', { name: 'Show a new recovery code' }).click();
    await a.getByTestId('recovery-code').waitFor();
    expect(await dialog(a).locator('.code-replaced').count()).toBe(1);
    const fresh = await closeCode(a);
    expect(fresh).not.toBe(next);
  });
});
