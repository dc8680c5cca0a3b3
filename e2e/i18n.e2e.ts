import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { guestRecord, startApp, type App } from './harness';
import { UI_TEXTS } from './uiTexts';
import { isRtl, UI_LANGUAGES } from '../workspace/i18n/languages';
import { screenTexts } from '../workspace/i18n/translate';
import { desktopApprovalTexts } from '../workspace/ui/i18n/screens/desktopApproval';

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
    // The asked language shows at once; it leaves the address once the library is read.
    await expect.poll(() => new URL(page.url()).search).toBe(left);
    if (query.includes('#')) expect(new URL(page.url()).hash).toBe('#here');
    if (lang === 'en') return;
    await expect.poll(() => storedLang(page)).toBe(lang);
    await page.goto(app.url);
    await expect.poll(() => root(page)).toEqual({ lang, dir });
  });

  it('the desktop approval, opened beside the library with a language in its address, speaks it in its direction', async () => {
    const library = await app.newPage({ locale: 'en-US' });
    await newButton(library, 'New').waitFor();
    for (const lang of UI_LANGUAGES.map((l) => l.code)) {
      // A second tab waits for the library the first holds, as a desktop sign-in opened in the same browser does.
      const page = await library.context().newPage();
      await page.goto(`${app.url}?desktop=40000&state=${'A'.repeat(22)}&challenge=${'a'.repeat(43)}&confirm=K7QF29XD&lang=${lang}`);
      const texts = screenTexts(lang, desktopApprovalTexts);
      await page.getByRole('dialog', { name: texts.title }).getByText(texts.signInFirst).waitFor();
      expect(await root(page)).toEqual({ lang, dir: isRtl(lang) ? 'rtl' : 'ltr' });
      await page.close();
    }
  });
});

describe('shortcut hints', () => {
  const MAC = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36';
  it.each([
    ['Linux', 'en', undefined, ['Ctrl+Shift+L', 'Ctrl+\\', 'Ctrl+B', 'Ctrl+I']],
    ['an Apple system', 'en', MAC, ['⌘⇧L', '⌘\\', '⌘B', '⌘I']],
    ['Linux', 'ar', undefined, ['Ctrl+Shift+L', 'Ctrl+\\', 'Ctrl+B', 'Ctrl+I']],
  ] as const)('on %s in %s name the modifier that works, isolated from the label', async (_platform, lang, userAgent, chords) => {
    const page = await app.newPage({ locale: 'en-US', userAgent });
    await page.locator('#root button').first().waitFor();
    await page.evaluate(() => localStorage.setItem('tw-tools', '1'));
    const chapter = { id: 'c1', kind: 'chapter', title: '', body: '# One\n\nText.', updated: 1, versions: [] };
    await guestRecord(page, { books: [{ id: 'b1', title: 'B', author: '', created: 1, activeId: 'c1', items: [chapter] }], activeBookId: 'b1', settings: { lang } });
    await page.reload();
    const t = UI_TEXTS[lang];
    await page.getByRole('button', { name: t.bold, exact: true }).waitFor();
    const titles = await Promise.all(
      [page.locator('.title-button'), page.getByRole('button', { name: t.sidebarToggle, exact: true }), page.getByRole('button', { name: t.bold, exact: true }), page.getByRole('button', { name: t.italic, exact: true })].map((b) => b.getAttribute('title')),
    );
    expect(titles).toEqual([t.library, t.sidebarToggle, t.bold, t.italic].map((label, i) => `${label} \u2066(${chords[i]})\u2069`));
  });
});
