// How a writer adds a second device, settles a clash, brings a guest book into
// an account and approves the desktop program, drawn in English and Arabic at
// a phone's and a desktop's width. Every control is found by the texts of the
// language on screen, so the pictures show what a writer of that language reads.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { loadCatalogue, translate } from '../workspace/i18n/translate';
import { deviceTexts } from '../workspace/ui/i18n/screens/devices';
import { desktopApprovalTexts } from '../workspace/ui/i18n/screens/desktopApproval';
import { twoDevicesTexts } from '../workspace/ui/i18n/screens/twoDevices';
import { addAuthenticator } from './accountService';
import { accountButton, accountId, dialog, pull, until, untilSignedIn, withServiceAndBrowser } from './accountDevices';
import { ownerRecord } from './harness';

const OUT = process.env.SHOTS_DIR ?? 'build/shots';
const WIDTHS = [360, 1280];
const { service, browser } = withServiceAndBrowser();
const editor = (page: Page) => page.locator('.editor-host [contenteditable="true"]');

async function device(b: Browser, lang: string, withPasskey: boolean): Promise<Page> {
  const context = await b.newContext({ locale: lang === 'ar' ? 'ar' : 'en-US', viewport: { width: 1280, height: 800 } });
  const page = await context.newPage();
  await page.goto(`${service().origin}/?lang=${lang}`);
  if (withPasskey) await addAuthenticator(page);
  await page.locator('.library').waitFor();
  return page;
}

/** The page at both widths, with the fonts drawn. */
async function shoot(page: Page, name: string): Promise<void> {
  for (const width of WIDTHS) {
    await page.setViewportSize({ width, height: width === 360 ? 780 : 800 });
    await page.evaluate(() => document.fonts.ready.then(() => new Promise(requestAnimationFrame)));
    await page.screenshot({ path: join(OUT, `${name}-${width}.png`) });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe.each(['en', 'ar'])('account screens in %s', (lang) => {
  it('a guest book, a second device, a clash and the desktop approval', async () => {
    mkdirSync(OUT, { recursive: true });
    await loadCatalogue(lang);
    const t = (key: Parameters<typeof translate>[1]) => translate(lang, key);
    const d = deviceTexts[lang as 'en'] ?? deviceTexts.en;
    const two = twoDevicesTexts[lang as 'en'];
    const desk = desktopApprovalTexts[lang as 'en'] ?? desktopApprovalTexts.en;
    const a = await device(browser(), lang, true);
    const b = await device(browser(), lang, false);

    // A book written as a guest, then an account made on this device.
    await a.locator('.new-book').click();
    await a.locator('[data-template="bos"]').click();
    await editor(a).click();
    await a.keyboard.press('Control+End');
    await a.keyboard.type(lang === 'ar' ? ' فتحت الباب.' : ' She opened the door.');
    await a.locator('.title-button').click();
    await accountButton(a).click();
    await dialog(a).getByRole('button', { name: t('createAccount') }).first().click();
    await dialog(a).getByRole('button', { name: t('createAccount') }).last().click();
    await a.getByTestId('recovery-code').waitFor();
    await dialog(a).getByRole('checkbox').check();
    await dialog(a).getByRole('button', { name: t('close'), exact: true }).click();
    const offer = a.getByRole('dialog', { name: two.guestTitle });
    await offer.waitFor();
    await shoot(a, `${lang}-guest-books`);
    await offer.getByRole('button', { name: two.addToAccount }).click();
    await until(async () => (await offer.count()) === 0, 'the offer closes');
    await untilSignedIn(a);

    // The second device asks with a code; the first approves it.
    await accountButton(b).click();
    await dialog(b).getByRole('button', { name: d.anotherDevice }).click();
    const code = (await b.getByTestId('device-code').textContent()) ?? '';
    await shoot(b, `${lang}-new-device-code`);
    await accountButton(a).click();
    await dialog(a).getByRole('button', { name: d.approveNew }).click();
    await dialog(a).getByLabel(d.codeField).fill(code);
    await dialog(a).getByRole('button', { name: d.next }).click();
    await dialog(a).locator('.device-asking').waitFor();
    await shoot(a, `${lang}-approve-device`);
    await dialog(a).getByRole('button', { name: d.approve, exact: true }).click();
    await untilSignedIn(b);
    await until(async () => (await dialog(b).count()) === 0, 'the new device’s dialog closes');
    await until(async () => (await dialog(a).locator('.device-row', { hasText: d.lastSeen }).count()) === 2, 'both devices listed');
    await shoot(a, `${lang}-devices-list`);
    await a.keyboard.press('Escape');

    // The same sentence changed on both devices while both were offline.
    for (const page of [a, b]) {
      await until(async () => {
        await pull(page);
        return (await page.locator('.book-card .continue-link').count()) > 0;
      }, 'the book on this device');
      await page.locator('.book-card .continue-link').first().click();
      await editor(page).waitFor();
      await page.context().setOffline(true);
    }
    for (const [page, words] of [
      [a, lang === 'ar' ? ' ببطء.' : ' Slowly.'],
      [b, lang === 'ar' ? ' دفعة واحدة.' : ' At once.'],
    ] as const) {
      await page.locator('.cm-line', { hasText: lang === 'ar' ? 'فتحت الباب.' : 'She opened the door.' }).first().click();
      await page.keyboard.press('End');
      await page.keyboard.type(words);
    }
    await a.context().setOffline(false);
    const id = (await accountId(a))!;
    await until(async () => {
      await pull(a);
      const stored = await ownerRecord<{ books: { items: { dirty?: boolean }[] }[] }>(a, id);
      return stored?.books.every((book) => book.items.every((item) => !item.dirty)) ?? false;
    }, 'the first device sent its words');
    await b.context().setOffline(false);
    const notice = b.getByText(two.clashNotice);
    await until(async () => {
      await pull(b);
      return (await notice.count()) > 0;
    }, 'the clash notice');
    await shoot(b, `${lang}-clash-notice`);
    await b.getByRole('button', { name: two.compare, exact: true }).click();
    await b.getByRole('dialog', { name: two.compareTitle }).getByRole('button', { name: two.keepBoth }).waitFor();
    await shoot(b, `${lang}-clash-compare`);
    await b.keyboard.press('Escape');

    // The desktop program's approval, opened beside the library in the browser.
    const approval = await a.context().newPage();
    await approval.goto(`${service().origin}/?desktop=40000&state=${'A'.repeat(22)}&challenge=${'a'.repeat(43)}&confirm=K7QF29XD&lang=${lang}`);
    await approval.getByRole('dialog', { name: desk.title }).getByText(desk.sameCode).waitFor();
    await shoot(approval, `${lang}-desktop-approval`);
  });
});
