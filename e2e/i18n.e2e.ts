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

  it.each([
    ['?lang=ota&keep=1#here', 'ota', 'rtl', '?keep=1'],
    ['?lang=de', 'de', 'ltr', ''],
    ['?lang=xx', 'en', 'ltr', '?lang=xx'],
  ])('starting with %s shows %s (%s), keeps %j in the address, and remembers a known language', async (query, lang, dir, left) => {
    const page = await app.newPage({ locale: 'en-US', query });
    await expect.poll(() => root(page)).toEqual({ lang, dir });
    expect(new URL(page.url()).search).toBe(left);
    if (query.includes('#')) expect(new URL(page.url()).hash).toBe('#here');
    if (lang === 'en') return;
    await expect.poll(() => storedLang(page)).toBe(lang);
    await page.goto(app.url);
    await expect.poll(() => root(page)).toEqual({ lang, dir });
  });
});
