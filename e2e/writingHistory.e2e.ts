// The writing history across two devices of one account, through the real
// account service: what each device typed is counted once, on both, after a
// reload too; and the goal tab drawn in English and Arabic, wide and narrow.
import { mkdirSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { addDevice, createAccount, device as open, dialog, toLibrary, until, WAIT, withServiceAndBrowser } from './accountDevices';
import { UI_TEXTS } from './uiTexts';

const running = withServiceAndBrowser();

const SHOTS = 'build/shots';
const words = (n: number, stem: string) => Array.from({ length: n }, (_, i) => `${stem}${i}`).join(' ');

async function closeDialog(page: Page) {
  await page.keyboard.press('Escape');
  await until(async () => (await dialog(page).count()) === 0, 'the dialog to close');
}

async function typeNewBook(page: Page, text: string) {
  await page.locator('.new-book').click();
  await page.locator('[data-template="bos"]').click();
  await page.locator('.cm-content').click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(` ${text}`);
}

async function openGoalTab(page: Page, lang: keyof typeof UI_TEXTS = 'en') {
  const t = UI_TEXTS[lang];
  // After a reload the page may come back to the library or to the open book.
  await page.locator('.book-card .continue-link, .cm-content').first().waitFor();
  if ((await page.locator('.cm-content').count()) === 0) await page.locator('.book-card .continue-link').first().click();
  const tab = page.getByRole('button', { name: t.stats, exact: true });
  if ((await tab.count()) === 0) await page.getByRole('button', { name: t.panelToggle, exact: true }).click();
  await tab.click();
  await page.locator('.history-table').waitFor();
}

/** Today's row of the table, as the page shows it: [date, added, removed, minutes]. */
async function todayRow(page: Page): Promise<string[]> {
  // Asks for a pass, as coming back online does.
  await page.evaluate(() => window.dispatchEvent(new Event('online')));
  return page.locator('.history-table tbody tr').first().locator('th, td').allTextContents();
}

describe('the writing history of two devices', () => {
  let a: Page;
  let b: Page;

  it('120 words typed on one and 80 on the other show as 200 on both, after a reload too', async () => {
    a = await open(running.browser(), running.service().origin);
    b = await open(running.browser(), running.service().origin, false);
    await createAccount(a);
    await addDevice(a, b);
    await closeDialog(a);
    await typeNewBook(a, words(120, 'alpha'));
    await typeNewBook(b, words(80, 'beta'));
    for (const page of [a, b]) {
      await openGoalTab(page);
      try {
        await expect.poll(async () => (await todayRow(page))[1], WAIT).toBe('200');
      } catch (e) {
        console.log('DEBUG', page === a ? 'a' : 'b', await page.evaluate(async () => (await fetch('/api/history')).text()));
        throw e;
      }
    }
    for (const page of [a, b]) {
      await page.reload();
      await openGoalTab(page);
      try {
        await expect.poll(async () => (await todayRow(page))[1], WAIT).toBe('200');
      } catch (e) {
        console.log('DEBUG2', page === a ? 'a' : 'b', await page.evaluate(async () => (await fetch('/api/history')).text()));
        console.log('DEBUG3', await page.evaluate(async () => { const db: IDBDatabase = await new Promise((res) => { const r = indexedDB.open('keyval-store'); r.onsuccess = () => res(r.result); }); const keys: IDBValidKey[] = await new Promise((res) => { const r = db.transaction('keyval').objectStore('keyval').getAllKeys(); r.onsuccess = () => res(r.result); }); const out: string[] = []; for (const k of keys.filter((k) => String(k).includes('history'))) { const v = await new Promise((res) => { const r = db.transaction('keyval').objectStore('keyval').get(k); r.onsuccess = () => res(r.result); }); out.push(String(k) + ' => ' + JSON.stringify(v)); } return out.join('\n'); }));
        throw e;
      }
    }
    // Each bar of the chart names the figures of its row in the table.
    const bars = a.locator('.words-chart').first().locator('.chart-bar');
    expect(await bars.count()).toBe(30);
    const row = await todayRow(a);
    expect(await bars.last().getAttribute('aria-label')).toContain(`Words added ${row[1]}, Words removed ${row[2]}, Minutes ${row[3]}`);
  }, 240_000);

  it('a chapter target set in the goal tab shows as a bar there and on the other device', async () => {
    await a.setViewportSize({ width: 1280, height: 900 });
    await openGoalTab(a);
    await a.getByRole('button', { name: 'Word target for “Chapter one”', exact: true }).click();
    const field = dialog(a).getByRole('textbox', { name: /^Word target for/ });
    await field.fill('1000');
    await field.press('Enter');
    const bar = (page: Page) => page.getByRole('progressbar', { name: 'Chapter one', exact: true });
    expect(await bar(a).getAttribute('aria-valuetext')).toMatch(/^\d+ of 1,000 words$/);

    await toLibrary(b);
    await b.locator('.book-card', { hasText: 'alpha119' }).locator('.continue-link').click();
    await openGoalTab(b);
    await expect
      .poll(async () => {
        await b.evaluate(() => window.dispatchEvent(new Event('online')));
        return (await bar(b).count()) ? bar(b).getAttribute('aria-valuetext') : null;
      }, WAIT)
      .toBe(await bar(a).getAttribute('aria-valuetext'));
  }, 120_000);

  it('the goal tab in English and Arabic, wide and narrow: the chart mirrors and nothing spills over', async () => {
    mkdirSync(SHOTS, { recursive: true });
    for (const lang of ['en', 'ar'] as const) {
      await a.setViewportSize({ width: 1280, height: 900 });
      await openGoalTab(a);
      if (lang !== 'en') {
        await a.getByRole('button', { name: UI_TEXTS.en.settings, exact: true }).click();
        await a.locator('.language-list').selectOption(lang);
        await a.getByRole('button', { name: UI_TEXTS[lang].settings, exact: true }).waitFor();
      }
      for (const width of [1280, 360]) {
        await a.setViewportSize({ width, height: 900 });
        await openGoalTab(a, lang);
        const panel = a.locator('.side-panel');
        await panel.locator('.history-card').scrollIntoViewIfNeeded();
        await a.screenshot({ path: `${SHOTS}/goal-${lang}-${width}.png` });
        await panel.locator('.year-map').scrollIntoViewIfNeeded();
        await a.screenshot({ path: `${SHOTS}/goal-${lang}-${width}-year.png` });
        await panel.locator('.chapter-progress').scrollIntoViewIfNeeded();
        await a.screenshot({ path: `${SHOTS}/goal-${lang}-${width}-chapters.png` });
        await panel.locator('.chapter-target-set').first().click();
        await dialog(a).locator('input').waitFor();
        await a.screenshot({ path: `${SHOTS}/target-${lang}-${width}.png` });
        await closeDialog(a);
        const spill = await panel.evaluate((el) => el.scrollWidth - el.clientWidth);
        expect(spill, `${lang} at ${width}`).toBeLessThanOrEqual(0);
        // Today's bar stands at the end the language reads towards.
        const today = await a.locator('.words-chart .chart-bar.today .chart-hit').first().boundingBox();
        const oldest = await a.locator('.words-chart .chart-bar .chart-hit').first().boundingBox();
        expect(lang === 'ar' ? today!.x < oldest!.x : today!.x > oldest!.x, `${lang} at ${width}`).toBe(true);
      }
    }
  }, 120_000);
});
