// axe-core in real Chromium: no serious or critical finding on the library or
// the writing screen, in light and dark, and in Arabic.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createRequire } from 'node:module';
import type { Page } from 'playwright-core';
import { readFileSync } from 'node:fs';
import { guestRecord, startApp, type App } from './harness';

const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

let app: App;
beforeAll(async () => {
  app = await startApp();
});
afterAll(() => app.close());

interface Finding {
  id: string;
  impact: string;
  nodes: string[];
}

/** Findings on the whole page, or only inside `within` (a dialog over a dimmed page). */
async function findings(page: Page, within?: string): Promise<Finding[]> {
  // Run from the test's side: the page's content policy rightly refuses an inline script.
  await page.evaluate(readFileSync(AXE, 'utf8'));
  return page.evaluate(async (selector) => {
    const axe = (window as unknown as { axe: { run(context: Element | Document): Promise<{ violations: { id: string; impact: string; nodes: { target: string[] }[] }[] }> } }).axe;
    const result = await axe.run(selector ? document.querySelector(selector)! : document);
    return result.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')) }));
  }, within);
}

async function open(lang: string, theme: string, book: boolean | null): Promise<Page> {
  const page = await app.newPage({ locale: 'en-US', viewport: { width: 1280, height: 820 } });
  await page.locator('#root button').first().waitFor();
  await page.evaluate(() => localStorage.setItem('tw-sidebar', '1'));
  const chapter = { id: 'c1', kind: 'chapter', title: '', body: '# Chapter one\n\nThe first line.', updated: 1, versions: [] };
  await guestRecord(page, {
    books: book === null ? [] : [{ id: 'b1', title: 'A book', author: 'A writer', created: 1, activeId: 'c1', items: [chapter] }],
    activeBookId: book ? 'b1' : null,
    settings: { lang, theme },
  });
  await page.reload();
  await page.locator(book ? '.cm-content' : book === null ? '.sample-open' : 'article.book-card').first().waitFor();
  return page;
}

describe('accessibility', () => {
  it.each([
    ['the empty library with its samples', 'en', 'light', null],
    ['the empty library with its samples', 'en', 'dark', null],
    ['the library', 'en', 'light', false],
    ['the library', 'en', 'dark', false],
    ['the library', 'ar', 'light', false],
    ['the writing screen', 'en', 'light', true],
    ['the writing screen', 'en', 'dark', true],
    ['the writing screen', 'ar', 'dark', true],
  ])('%s in %s, %s theme, has no serious finding', async (_screen, lang, theme, book) => {
    const page = await open(lang, theme, book);
    expect(await findings(page)).toEqual([]);
  });

  it.each([
    ['en', 'light'],
    ['en', 'dark'],
    ['ar', 'light'],
  ])('a copied sample opened at its longest chapter, in %s, %s theme, has no serious finding', async (lang, theme) => {
    const page = await open(lang, theme, null);
    await page.locator('.sample-open').first().click();
    await page.locator('.cm-content').waitFor();
    // The chapter with the most words, picked from the outline.
    const counts = await page.locator('.outline-row .row-words').evaluateAll((all) => all.map((w) => Number(w.textContent!.replace(/[\u0660-\u0669]/g, (d) => String(d.charCodeAt(0) - 0x660)).replace(/\D/g, '')) || 0));
    const longest = counts.indexOf(Math.max(...counts));
    await page.locator('.outline-row .row-words').nth(longest).locator('xpath=..').locator('.row-main').click();
    await page.waitForFunction(() => {
      const scroller = document.querySelector('.cm-scroller');
      return scroller !== null && scroller.scrollHeight > scroller.clientHeight * 1.5;
    });
    expect(await findings(page)).toEqual([]);
  });

  it.each([
    ['en', 'light'],
    ['ar', 'dark'],
  ])('the account dialog with its Drive card in %s, %s theme, has no serious finding', async (lang, theme) => {
    const page = await open(lang, theme, false);
    await page.locator('.library-header [data-signed-in]').click();
    await page.locator('.drive-card').waitFor();
    expect(await findings(page)).toEqual([]);
  });

  it.each([
    ['en', 'light'],
    ['ar', 'dark'],
  ])('the book details dialog with its contact lines in %s, %s theme, has no serious finding', async (lang, theme) => {
    const page = await open(lang, theme, false);
    await page.locator('article.book-card .book-meta .icon-button').click();
    await page.locator('.details-dialog textarea').fill('1 Quay Street\nwriter@example.org');
    expect(await findings(page, '.modal-backdrop')).toEqual([]);
  });

  it.each([
    ['en', 'light'],
    ['ar', 'dark'],
  ])('the goal tab with a chapter target, and the question that sets it, in %s, %s theme, have no serious finding', async (lang, theme) => {
    const page = await open(lang, theme, true);
    await page.locator('.title-bar button[aria-pressed]').last().click();
    await page.locator('.panel-tabs button').nth(2).click();
    await page.locator('.chapter-target-set').first().click();
    await page.locator('.ask-dialog input').fill('500');
    expect(await findings(page)).toEqual([]);
    await page.keyboard.press('Enter');
    await page.locator('.chapter-target-bar').first().waitFor();
    expect(await findings(page)).toEqual([]);
  });

  it.each([
    ['en', 'light'],
    ['ar', 'dark'],
  ])('the dialogs that ask, and the offer to undo, in %s, %s theme, have no serious finding', async (lang, theme) => {
    const page = await open(lang, theme, true);
    // A text asked for: the daily goal from the statistics tab.
    await page.locator('.title-bar button[aria-pressed]').last().click();
    await page.locator('.panel-tabs button').nth(2).click();
    await page.locator('.stats-tab .card > button').first().click();
    await page.locator('.ask-dialog input').waitFor();
    expect(await findings(page)).toEqual([]);
    await page.keyboard.press('Escape');
    // The offer to undo, after a chapter went to the trash.
    await page.locator('.outline-row').first().hover();
    await page.locator('.outline-row .row-actions .danger').first().click();
    await page.locator('.undo-toast').waitFor();
    expect(await findings(page)).toEqual([]);
    // The question before a book is deleted forever.
    await page.locator('.title-button').click();
    await page.locator('article.book-card .link-button.danger').click();
    await page.locator('.trash-row .link-button.danger').click();
    await page.locator('.ask-dialog').waitFor();
    expect(await findings(page, '.modal-backdrop')).toEqual([]);
  });
});
