import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { TemplateTexts } from '../workspace/model/templates/textTypes';
import { guestRecord, startApp, type App } from './harness';

const ARTIFACTS = fileURLToPath(new URL('../build/artifacts/', import.meta.url));
const tables = import.meta.glob<TemplateTexts>('../workspace/model/templates/texts/*/index.ts', { eager: true, import: 'texts' });
const wordsOf = (lang: string) => tables[`../workspace/model/templates/texts/${lang}/index.ts`];

let app: App;
beforeAll(async () => {
  mkdirSync(ARTIFACTS, { recursive: true });
  app = await startApp();
});
afterAll(() => app.close());

async function openDialog(lang: string): Promise<Page> {
  const page = await app.newPage({ query: `?lang=${lang}`, viewport: { width: 1280, height: 800 } });
  await page.locator('.new-book').click();
  await page.getByRole('dialog').waitFor();
  return page;
}

describe.each([
  ['de', 'ltr'],
  ['ja', 'ltr'],
  ['ar', 'rtl'],
  ['ku', 'ltr'],
])('starting a book in %s', (lang, dir) => {
  it('lists the templates in the language, and "Novel — three acts" opens on its first chapter in the language', async () => {
    const words = wordsOf(lang);
    expect(words, `no template words in ${lang}`).toBeDefined();
    const page = await openDialog(lang);
    const choice = page.locator('[data-template="roman-uc-perde"]');
    await expect.poll(() => choice.locator('strong').textContent()).toBe(words.catalogue.templates['roman-uc-perde'].name);
    expect(await page.locator('.template-group h3').first().textContent()).toBe(words.catalogue.groups.kurgu);
    await page.screenshot({ path: `${ARTIFACTS}templates-dialog-${lang}.png` });

    await choice.click();
    const content = page.locator('.cm-content');
    await expect.poll(() => content.textContent()).toContain(words.catalogue.titles.ordinaryWorld);
    expect(await content.textContent()).toContain(words.guides.ordinaryWorld);
    expect(await content.getAttribute('dir')).toBe(dir);
    // The stored book is in the language: its parts, its notes and its own language.
    const stored = async () => (await guestRecord<{ books: { lang?: string; items: { title: string }[] }[] }>(page))?.books[0];
    await expect.poll(async () => (await stored())?.items[0].title).toBe(words.catalogue.titles.actSetup);
    expect((await stored())!.lang).toBe(lang);
    await page.screenshot({ path: `${ARTIFACTS}templates-first-chapter-${lang}.png` });
  });
});

describe('the sample cards', () => {
  it('name a teaching sample\'s kind in the interface language and open a Turkish copy', async () => {
    const page = await app.newPage({ query: '?lang=de', viewport: { width: 1280, height: 800 } });
    const card = page.locator('.sample-card', { has: page.locator('.sample-title', { hasText: 'Hikâye Yazmaya Giriş' }) });
    const fold = page.locator('.samples .fold-head');
    await fold.waitFor();
    if ((await fold.getAttribute('aria-expanded')) === 'false') await fold.click();
    expect(await card.locator('.sample-author').textContent()).toBe('Tomewright · Beispiel: Lehrbuch');
    await card.locator('.sample-open').click();
    await page.locator('.library').waitFor({ state: 'detached' });
    await expect.poll(() => page.locator('.cm-content').getAttribute('lang')).toBe('tr');
  });
});
