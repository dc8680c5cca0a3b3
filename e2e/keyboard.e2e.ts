// The writing screen by keyboard alone: the outline is one Tab stop that arrows
// walk, fold and reorder; the faded title bar shows while focus is in it; menus
// and dialogs give focus back to what opened them.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { guestRecord, startApp, type App } from './harness';
import { novel } from './novel';

let app: App;
beforeAll(async () => {
  app = await startApp();
});
afterAll(() => app.close());

async function openNovel(): Promise<Page> {
  const page = await app.newPage({ locale: 'en-US', viewport: { width: 1280, height: 820 } });
  await page.locator('#root button').first().waitFor();
  await page.evaluate(() => localStorage.setItem('tw-sidebar', '1'));
  await guestRecord(page, {
    books: [novel()],
    activeBookId: 'book',
    settings: { lang: 'en' },
  });
  await page.reload();
  await page.locator('.cm-content').waitFor();
  return page;
}

const focused = (page: Page) =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    return el?.getAttribute('role') === 'treeitem' ? `row:${el.dataset.id}` : el?.getAttribute('aria-label') ?? el?.className ?? '';
  });
const rowOrder = (page: Page) => page.locator('[role="treeitem"]').evaluateAll((rows) => rows.map((r) => (r as HTMLElement).dataset.id));

describe('the outline by keyboard', () => {
  it('is a single Tab stop that arrows walk, fold and open', async () => {
    const page = await openNovel();
    expect(await page.locator('[role="tree"] [tabindex="0"]').count()).toBe(1);
    await page.locator('.plan-row').focus();
    await page.keyboard.press('Tab');
    expect(await focused(page)).toBe('row:c1');
    await page.keyboard.press('Tab');
    expect(await focused(page)).toBe('New note');

    await page.locator('[role="treeitem"][data-id="c1"]').focus();
    await page.keyboard.press('ArrowDown');
    expect(await focused(page)).toBe('row:c2');
    await page.keyboard.press('ArrowLeft');
    expect(await page.locator('[data-id="c2"]').getAttribute('aria-expanded')).toBe('false');
    expect(await rowOrder(page)).toEqual(['p1', 'c1', 'c2', 'p2', 'c3']);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    expect(await focused(page)).toBe('row:s1');
    await page.keyboard.press('ArrowLeft');
    expect(await focused(page)).toBe('row:c2');
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await expect.poll(() => page.locator('.cm-content').textContent()).toContain('Back on land.');
    expect(await page.locator('[data-id="c3"]').getAttribute('aria-selected')).toBe('true');
  });

  it('moves the focused item with Alt and the arrows, and trashes it with Delete', async () => {
    const page = await openNovel();
    await page.locator('[role="treeitem"][data-id="c3"]').focus();
    await page.keyboard.press('Alt+ArrowUp');
    await expect.poll(() => rowOrder(page)).toEqual(['p1', 'c1', 'c2', 's1', 's2', 'c3', 'p2']);
    expect(await focused(page)).toBe('row:c3');
    // A chapter steps past a whole chapter; the scenes stay with theirs.
    await page.keyboard.press('Alt+ArrowUp');
    await expect.poll(() => rowOrder(page)).toEqual(['p1', 'c1', 'c3', 'c2', 's1', 's2', 'p2']);
    await page.keyboard.press('Alt+ArrowDown');
    await expect.poll(() => rowOrder(page)).toEqual(['p1', 'c1', 'c2', 's1', 's2', 'c3', 'p2']);
    await page.keyboard.press('Delete');
    await expect.poll(() => rowOrder(page)).toEqual(['p1', 'c1', 'c2', 's1', 's2', 'p2']);
    expect(await focused(page)).toBe('row:p2');
    await expect.poll(() => page.locator('.trash-head').textContent()).toContain('Trash (1)');
  });
});

describe('focus', () => {
  it('shows the faded title bar while focus is inside it', async () => {
    const page = await openNovel();
    await page.locator('.cm-content').click();
    await page.keyboard.type('typing ');
    await expect.poll(() => page.locator('.title-bar').evaluate((el) => getComputedStyle(el).opacity)).toBe('0');
    await page.getByRole('button', { name: 'Fullscreen' }).focus();
    await expect.poll(() => page.locator('.title-bar').evaluate((el) => getComputedStyle(el).opacity)).toBe('1');
  });

  it('returns to what opened a menu or a dialog when it closes', async () => {
    const page = await openNovel();
    const add = page.getByRole('button', { name: 'Add', exact: true });
    await add.focus();
    await page.keyboard.press('Enter');
    expect(await focused(page)).toBe('');
    await page.keyboard.press('Escape');
    expect(await focused(page)).toBe('Add');

    await page.locator('.book-picker').focus();
    await page.keyboard.press('Enter');
    await page.locator('.book-menu').waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.book-menu').count()).toBe(0);
    expect(await page.evaluate(() => document.activeElement?.classList.contains('book-picker'))).toBe(true);

    await page.keyboard.press('Enter');
    await page.locator('.book-menu button').last().focus();
    await page.keyboard.press('Enter');
    await page.getByRole('dialog').waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.getByRole('dialog').count()).toBe(0);
    expect(await page.evaluate(() => document.activeElement?.classList.contains('book-picker'))).toBe(true);

    const details = page.getByRole('button', { name: 'Book details' });
    await details.focus();
    await page.keyboard.press('Enter');
    await page.getByRole('dialog').waitFor();
    await page.keyboard.press('Escape');
    expect(await focused(page)).toBe('Book details');

    await page.locator('.cm-content').click({ button: 'right' });
    await page.locator('.context-menu').waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => page.locator('.context-menu').count()).toBe(0);
    expect(await page.evaluate(() => document.activeElement?.classList.contains('cm-content'))).toBe(true);
  });
});

describe('a long outline', () => {
  it('draws only the rows near its view, and still scrolls, searches, folds and walks to the last row', async () => {
    const page = await app.newPage({ locale: 'en-US', viewport: { width: 1280, height: 820 } });
    await page.locator('#root button').first().waitFor();
    await page.evaluate(() => localStorage.setItem('tw-sidebar', '1'));
    const items: Record<string, unknown>[] = [];
    for (let i = 0; items.length < 2000; i++) {
      if (i % 40 === 0) items.push({ id: `p${i}`, kind: 'part', title: `Part ${i / 40 + 1}`, body: '', updated: 1, versions: [] });
      items.push({ id: `c${i}`, kind: 'chapter', title: '', body: `# Chapter ${i + 1}\n\nwords`, updated: 1, versions: [] });
    }
    await guestRecord(page, { books: [{ id: 'big', title: 'Long', author: '', created: 1, activeId: 'c0', items }], activeBookId: 'big', settings: { lang: 'en' } });
    await page.reload();
    await page.locator('[role="treeitem"][data-id="c0"]').waitFor();
    expect(await page.locator('[role="treeitem"]').count()).toBeLessThan(100);

    await page.locator('[role="treeitem"][data-id="c0"]').focus();
    await page.keyboard.press('End');
    await expect.poll(() => focused(page)).toBe('row:c1950');
    expect(await page.locator('[data-id="c1950"]').isVisible()).toBe(true);
    await page.keyboard.press('Home');
    await expect.poll(() => focused(page)).toBe('row:p0');
    await page.keyboard.press('ArrowLeft');
    await expect.poll(() => page.locator('[data-id="p0"]').getAttribute('aria-expanded')).toBe('false');
    await page.keyboard.press('ArrowDown');
    expect(await focused(page)).toBe('row:p40');

    await page.getByRole('searchbox', { name: 'Search…' }).fill('Chapter 1777');
    await expect.poll(() => rowOrder(page)).toEqual(['c1776']);
  });
});
