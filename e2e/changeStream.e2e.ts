// A device that only watches shows another device's words as they are
// written, through the account's change stream of the real service: the
// watching page has no minute timer at all and is never focused or woken, and
// it hears again after the service is killed and started anew.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import { addDevice, createAccount, device, WAIT } from './accountDevices';
import { startAccountService, type AccountService } from './accountService';

let service: AccountService;
let browser: Browser;
let a: Page;
let b: Page;

/** The watching device's pages never run the minute timer: whatever they show came another way. */
const withoutMinuteTimer = () => {
  const every = window.setInterval.bind(window);
  window.setInterval = ((run: TimerHandler, ms?: number, ...rest: unknown[]) =>
    ms === 60_000 ? 0 : every(run, ms, ...rest)) as typeof window.setInterval;
};

beforeAll(async () => {
  service = await startAccountService();
  browser = await launchChromium();
  a = await device(browser, service.origin);
  b = await device(browser, service.origin, false);
  await b.context().addInitScript(withoutMinuteTimer);
  await b.reload();
  await b.locator('.library').waitFor();
  await createAccount(a);
  await addDevice(a, b);
  await a.keyboard.press('Escape');
}, 120_000);
afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

const editor = (page: Page) => page.locator('.editor-host [contenteditable="true"]');

async function typeAtEnd(page: Page, text: string) {
  await editor(page).click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
}

describe('a watching device', () => {
  it('shows the words another device types without waiting for a timer, and again after the service restarts', async () => {
    await a.locator('.new-book').click();
    await a.locator('[data-template="bos"]').click();
    await typeAtEnd(a, 'First words from A.');
    // The new book reaches B through the stream too; B opens it once and then only watches.
    const card = b.locator('.book-card').first();
    await expect.poll(() => card.count(), WAIT).toBe(1);
    await card.locator('.continue-link').click();
    await expect.poll(() => editor(b).textContent(), WAIT).toContain('First words from A.');

    await typeAtEnd(a, ' More words while B watches.');
    await expect.poll(() => editor(b).textContent(), WAIT).toContain('More words while B watches.');

    await service.kill();
    await service.restart();
    await typeAtEnd(a, ' Words after the restart.');
    await expect.poll(() => editor(b).textContent(), WAIT).toContain('Words after the restart.');
  });
});
