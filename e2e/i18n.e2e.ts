import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { guestRecord, startApp, type App } from './harness';

let app: App;
beforeAll(async () => {
  app = await startApp();
});
afterAll(() => app.close());

const root = (page: Page) =>
  page.evaluate(() => ({ lang: document.documentElement.lang, dir: document.documentElement.dir }));
const languageList = (page: Page) => page.locator('select:has(option[value="ota"])').first();
const newButton = (page: Page, name: string) => page.getByRole('button', { name, exact: true }).first();

const storedLang = async (page: Page) => (await guestRecord<{ settings?: { lang?: string } }>(page))?.settings?.lang;

describe('interface language', () => {
  it('starts in German on a de-AT platform', async () => {
    const page = await app.newPage({ locale: 'de-AT' });
    await newButton(page, 'Neu').waitFor();
    expect(await root(page)).toEqual({ lang: 'de', dir: 'ltr' });
  });

  it('turns the page right to left at once on a switch to Arabic, and shows the texts once they arrive', async () => {
    const page = await app.newPage({ locale: 'en-US' });
    await newButton(page, 'New').waitFor();
    let release!: () => void;
    const held = new Promise<void>((done) => (release = done));
    await page.route(/catalogue-ar-[^/]*\.js$/, async (route) => {
      await held;
      await route.continue();
    });
    await languageList(page).selectOption('ar');
    expect(await root(page)).toEqual({ lang: 'ar', dir: 'rtl' });
    // While the Arabic module is held back, the English fallback stays on screen.
    expect(await newButton(page, 'New').isVisible()).toBe(true);
    release();
    await newButton(page, 'جديد').waitFor();
    expect(await root(page)).toEqual({ lang: 'ar', dir: 'rtl' });
  });

  it('applies ?lang=ota, saves it and removes it from the address', async () => {
    const page = await app.newPage({ locale: 'en-US', query: '?lang=ota&keep=1' });
    await newButton(page, 'يڭى').waitFor();
    expect(await root(page)).toEqual({ lang: 'ota', dir: 'rtl' });
    expect(new URL(page.url()).search).toBe('?keep=1');
    await expect.poll(() => storedLang(page)).toBe('ota');
    await page.goto(app.url);
    await newButton(page, 'يڭى').waitFor();
    expect(await root(page)).toEqual({ lang: 'ota', dir: 'rtl' });
  });

  it('leaves an unknown ?lang in the address and changes nothing', async () => {
    const page = await app.newPage({ locale: 'en-US', query: '?lang=xx' });
    await newButton(page, 'New').waitFor();
    expect(new URL(page.url()).search).toBe('?lang=xx');
    expect((await root(page)).lang).toBe('en');
  });
});
