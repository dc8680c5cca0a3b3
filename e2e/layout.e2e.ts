// Nothing of the library or the writing screen is cut off or overflows,
// from a 360 px phone to a 1920 px screen, in every interface language; up to
// 860 px the sidebar and the panel lie over the editor and the title button
// keeps only its arrow, so every width has a way back to the library.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { guestRecord, startApp, type App } from './harness';
import { LANGUAGES, UI_TEXTS } from './uiTexts';

let app: App;
beforeAll(async () => {
  app = await startApp();
});
afterAll(() => app.close());

/** The page's overflow, and the visible controls that stick out of the window. */
function cutOff(page: Page) {
  return page.evaluate(() => {
    const out = [...document.querySelectorAll('button, select, input, a')].filter((el) => {
      const r = el.getBoundingClientRect();
      if (r.width === 0 || el.closest('.toolbar, .outline, .panel-body, .cm-scroller')) return false;
      return r.right > innerWidth + 0.5 || r.left < -0.5;
    });
    return { overflow: document.documentElement.scrollWidth - innerWidth, cut: out.map((el) => el.textContent || el.getAttribute('aria-label')) };
  });
}

async function open(width: number, book: boolean, lang = 'en'): Promise<Page> {
  const page = await app.newPage({ locale: 'en-US', viewport: { width, height: 760 } });
  await page.locator('#root button').first().waitFor();
  await page.evaluate(() => {
    localStorage.setItem('tw-sidebar', '1');
    localStorage.setItem('tw-tools', '1');
  });
  const chapter = { id: 'c1', kind: 'chapter', title: '', body: '# A chapter with a rather long name that has to give way\n\nText.', updated: 1, versions: [] };
  await guestRecord(page, {
    books: [{ id: 'b1', title: 'A book whose title is long enough to wrap', author: '', created: 1, activeId: 'c1', items: [chapter] }],
    activeBookId: book ? 'b1' : null,
    settings: { lang },
  });
  await page.reload();
  await page.locator(book ? '.cm-content' : 'article.book-card').first().waitFor();
  // The language's texts have arrived once the panel button carries its name.
  if (book) await page.getByRole('button', { name: UI_TEXTS[lang as 'en'].panelToggle, exact: true }).waitFor();
  return page;
}

/**
 * Controls of the title bar, toolbar, sidebar, side panel and dialogs whose content
 * is wider or taller than their box, or whose box sticks out of the region that
 * holds them; and regions that scroll sideways.
 */
function clipped(page: Page) {
  return page.evaluate(() => {
    const regions = [...document.querySelectorAll<HTMLElement>('.title-bar, .toolbar, .sidebar, .side-panel, [role="dialog"]')];
    const found: string[] = [];
    const name = (el: Element) => `${el.className || el.tagName}: ${(el.textContent || el.getAttribute('aria-label') || '').trim().slice(0, 40)}`;
    for (const region of regions) {
      const scrollers = [region, ...region.querySelectorAll<HTMLElement>('.panel-body, .outline, .modal')];
      for (const s of scrollers) if (s.scrollWidth > s.clientWidth + 1) found.push(`scrolls sideways: ${name(s)}`);
      const box = region.getBoundingClientRect();
      for (const el of region.querySelectorAll<HTMLElement>('button, select, input, a, label')) {
        const r = el.getBoundingClientRect();
        // A dialog opened from the sidebar lies over the page; it is measured as a region of its own.
        if (r.width === 0 || el.closest('[role="dialog"]') !== region.closest('[role="dialog"]')) continue;
        if (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1) found.push(`cut: ${name(el)}`);
        else if (r.right > box.right + 0.5 || r.left < box.left - 0.5) found.push(`sticks out: ${name(el)}`);
      }
    }
    return found;
  });
}

describe('layout', () => {
  it.each([360, 420, 700, 860, 861, 1280, 1920])('at %i px the library fits', async (width) => {
    const page = await open(width, false);
    expect(await cutOff(page)).toEqual({ overflow: 0, cut: [] });
    await expect(page.getByRole('button', { name: 'New', exact: true }).isVisible()).resolves.toBe(true);
    await expect(page.getByRole('button', { name: 'Import' }).isVisible()).resolves.toBe(true);
  });

  it.each([360, 420, 700, 860, 861, 1280, 1920])('at %i px the writing screen fits with its sidebar and panel; up to 860 px one overlay at a time and none on arrival', async (width) => {
    const page = await open(width, true);
    const overlays = () =>
      page.evaluate(() => ['.sidebar-frame', '.side-panel'].map((s) => (document.querySelector(s) ? getComputedStyle(document.querySelector(s)!).position : 'closed')));
    const narrow = width <= 860;
    // The sidebar was left open in a wide window; a narrow one still opens on the text.
    expect(await overlays()).toEqual(narrow ? ['closed', 'closed'] : ['static', 'closed']);
    if (narrow) await page.getByRole('button', { name: 'Sidebar', exact: true }).click();
    await page.getByRole('button', { name: 'Panel', exact: true }).click();
    expect(await cutOff(page)).toEqual({ overflow: 0, cut: [] });
    expect(await overlays()).toEqual(narrow ? ['closed', 'absolute'] : ['static', 'static']);
    if (narrow) {
      await page.getByRole('button', { name: 'Sidebar', exact: true }).click();
      expect(await overlays()).toEqual(['absolute', 'closed']);
      expect(await cutOff(page)).toEqual({ overflow: 0, cut: [] });
    }
    expect(await page.locator('.title-button .title-text').isVisible()).toBe(width > 860);
  });

  it.each(LANGUAGES)('in %s, a 360 px window has a visible way back to the library', async (lang) => {
    const page = await open(360, true, lang);
    const back = page.getByRole('button', { name: UI_TEXTS[lang].library }).first();
    expect(await back.isVisible()).toBe(true);
    await back.click();
    await page.locator('article.book-card').first().waitFor();
  });

  describe.each(LANGUAGES)('in %s', (lang) => {
    it.each([861, 1280, 1920])('at %i px no control of the writing screen, its panel or its dialogs is cut off', async (width) => {
      const page = await open(width, true, lang);
      const t = UI_TEXTS[lang];
      await page.getByRole('button', { name: t.panelToggle, exact: true }).click();
      const found: string[] = [];
      for (const tab of ['publish', 'history', 'stats', 'settings'] as const) {
        await page.locator('.panel-tabs').getByRole('button', { name: t[tab], exact: true }).click();
        found.push(...(await clipped(page)).map((f) => `${tab} ${f}`));
      }
      await page.getByRole('button', { name: t.editBook, exact: true }).click();
      await page.getByRole('dialog').waitFor();
      found.push(...(await clipped(page)).map((f) => `details ${f}`));
      await page.keyboard.press('Escape');
      await page.locator('.book-picker').click();
      await page.locator('.book-menu button').last().click();
      await page.getByRole('dialog').waitFor();
      found.push(...(await clipped(page)).map((f) => `templates ${f}`));
      expect(found).toEqual([]);
    });
  });

  it('Japanese lines break between phrases, never inside a word', async () => {
    const page = await open(1280, true, 'ja');
    const breaking = await page.evaluate(() => ({
      body: getComputedStyle(document.body).wordBreak,
      wanted: CSS.supports('word-break', 'auto-phrase') ? 'auto-phrase' : 'keep-all',
    }));
    expect(breaking.body).toBe(breaking.wanted);
  });
});
