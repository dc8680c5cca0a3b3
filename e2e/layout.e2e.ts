// Nothing of the library or the writing screen is cut off or overflows,
// from a 360 px phone to a 1920 px screen; up to 860 px the sidebar and the
// panel lie over the editor and the title button gives way.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { guestRecord, startApp, type App } from './harness';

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

async function open(width: number, book: boolean): Promise<Page> {
  const page = await app.newPage({ locale: 'en-US', viewport: { width, height: 760 } });
  await page.locator('#root button').first().waitFor();
  await page.evaluate(() => localStorage.setItem('tw-sidebar', '1'));
  const chapter = { id: 'c1', kind: 'chapter', title: '', body: '# A chapter with a rather long name that has to give way\n\nText.', updated: 1, versions: [] };
  await guestRecord(page, {
    books: [{ id: 'b1', title: 'A book whose title is long enough to wrap', author: '', created: 1, activeId: 'c1', items: [chapter] }],
    activeBookId: book ? 'b1' : null,
    settings: { lang: 'en' },
  });
  await page.reload();
  await page.locator(book ? '.cm-content' : 'article.book-card').first().waitFor();
  return page;
}

describe('layout', () => {
  it.each([360, 420, 700, 860, 861, 1280, 1920])('at %i px the library fits', async (width) => {
    const page = await open(width, false);
    expect(await cutOff(page)).toEqual({ overflow: 0, cut: [] });
    await expect(page.getByRole('button', { name: 'New', exact: true }).isVisible()).resolves.toBe(true);
    await expect(page.getByRole('button', { name: 'Import' }).isVisible()).resolves.toBe(true);
  });

  it.each([360, 420, 700, 860, 861, 1280, 1920])('at %i px the writing screen fits, with the sidebar and the panel open', async (width) => {
    const page = await open(width, true);
    await page.getByRole('button', { name: 'Panel' }).click();
    expect(await cutOff(page)).toEqual({ overflow: 0, cut: [] });
    const overlaid = await page.evaluate(() => ['.sidebar-frame', '.side-panel'].map((s) => getComputedStyle(document.querySelector(s)!).position));
    expect(overlaid).toEqual(width <= 860 ? ['absolute', 'absolute'] : ['static', 'static']);
    expect(await page.locator('.title-button').isVisible()).toBe(width > 860);
  });
});
