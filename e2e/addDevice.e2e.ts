// Adding a device through the real account service: a new browser signs in by
// a code approved on a signed-in one, the first stays in, each device can sign
// another out and says why it was signed out, the recovery code warns before
// and after it replaces itself, the device's own books are offered to a new
// account, and a passkey can be removed but not the last.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import { accountButton, accountId, addDevice, closeCode, createAccount, device as open, dialog, signedIn, toLibrary, until, untilSignedIn, WAIT } from './accountDevices';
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

const device = (withPasskey = true) => open(browser, service.origin, withPasskey);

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
    await until(async () => (await dialog(a).count()) === 0, 'the sign-in dialog to close');
    await accountButton(a).click();
    // The passkeys are listed once the service answers; the fresh code is offered beside them.
    const freshCode = dialog(a).getByRole('button', { name: 'Show a new recovery code' });
    await freshCode.waitFor({ timeout: WAIT.timeout });
    await freshCode.click();
    await a.getByTestId('recovery-code').waitFor();
    expect(await dialog(a).locator('.code-replaced').count()).toBe(1);
    const fresh = await closeCode(a);
    expect(fresh).not.toBe(next);
  });

  it('offers this device’s books once the account is made, also when the code was closed before the library switched', async () => {
    const page = await device();
    await page.locator('.new-book').click();
    await page.locator('[data-template="bos"]').click();
    await page.locator('.cm-content').click();
    await page.keyboard.type('Written before the account. ');
    await toLibrary(page);
    // Who is signed in is answered only after the writer has closed the code.
    let letGo!: () => void;
    const gate = new Promise<void>((done) => (letGo = done));
    await page.route('**/api/me', async (route) => {
      await gate;
      await route.continue();
    });
    await accountButton(page).click();
    await dialog(page).getByRole('button', { name: 'Create account' }).click();
    await dialog(page).getByRole('button', { name: 'Create account' }).click();
    await page.getByTestId('recovery-code').waitFor();
    await closeCode(page);
    expect(await signedIn(page)).toBe('false');
    letGo();
    await untilSignedIn(page);
    const offer = page.getByRole('dialog', { name: 'Books on this device' });
    await offer.getByRole('button', { name: 'Add to my account' }).waitFor({ timeout: WAIT.timeout });
    expect(await offer.locator('li').count()).toBe(1);
  });

  it('a passkey is removed after one question that names it, and the last one is kept', async () => {
    const page = await device(false);
    const first = await addAuthenticator(page);
    await createAccount(page);
    await accountButton(page).click();
    const rows = dialog(page).locator('.passkey-row');
    await expect.poll(() => rows.count(), WAIT).toBe(1);
    await rows.first().getByRole('button', { name: /^Remove/ }).click();
    expect(await rows.first().locator('.passkey-ask').textContent()).toMatch(/^Remove the passkey “Chrom[^”]*” added .+\?/);
    await rows.first().locator('.passkey-ask').getByRole('button', { name: 'Remove' }).click();
    await expect.poll(() => dialog(page).getByRole('alert').textContent(), WAIT).toContain('the only passkey of your account');
    expect(await rows.count()).toBe(1);

    // A second passkey, on another authenticator; then the first can go.
    await first.cdp.send('WebAuthn.removeVirtualAuthenticator', { authenticatorId: first.id });
    await addAuthenticator(page);
    await dialog(page).getByRole('button', { name: 'Add a passkey on this device' }).click();
    await expect.poll(() => rows.count(), WAIT).toBe(2);
    await rows.first().getByRole('button', { name: /^Remove/ }).click();
    await rows.first().locator('.passkey-ask').getByRole('button', { name: 'Remove' }).click();
    await expect.poll(() => dialog(page).getByRole('alert').textContent(), WAIT).toBe('Passkey removed.');
    await expect.poll(() => rows.count(), WAIT).toBe(1);
  });
});
