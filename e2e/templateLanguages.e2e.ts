// A new book in the interface language: the template dialog, the outline titles, the
// guides and the notes of a book made from a template all speak it, and a right-to-left
// language's book is written right to left.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { guestRecord, startApp, type App } from './harness';
import { texts as ar } from '../workspace/model/templates/texts/ar';
import { texts as en } from '../workspace/model/templates/texts/en';
import { texts as ja } from '../workspace/model/templates/texts/ja';
import { texts as ku } from '../workspace/model/templates/texts/ku';

const ARTIFACTS = fileURLToPath(new URL('../build/artifacts/', import.meta.url));

let app: App;
beforeAll(async () => {
  app = await startApp();
  mkdirSync(ARTIFACTS, { recursive: true });
});
afterAll(() => app.close());

interface Stored {
  books: { items: { kind: string; title: string; body: string }[] }[];
}

describe('a novel in three acts made in the interface language', () => {
  it.each([
    ['ja', 'ltr', 'ja', ja],
    ['ar', 'rtl', 'ar', ar],
    ['ku', 'ltr', 'ku-Latn', ku],
  ] as const)('in %s has its titles, guides and notes, and its editor runs %s', async (lang, dir, tag, texts) => {
    const page = await app.newPage({ query: `?lang=${lang}`, viewport: { width: 1280, height: 820 } });
    await page.locator('.new-book').click();
    const choice = page.getByRole('dialog').locator('[data-template="roman-uc-perde"]');
    await expect.poll(() => choice.textContent()).toContain(texts.catalogue.templates['roman-uc-perde'].name);
    expect(await page.getByRole('dialog').textContent()).not.toContain(en.catalogue.templates['roman-uc-perde'].name);
    await page.screenshot({ path: `${ARTIFACTS}template-dialog-${lang}.png` });

    await choice.click();
    await page.locator('.cm-content').waitFor();
    await expect.poll(() => page.locator('.cm-content').textContent()).toContain(texts.catalogue.titles.ordinaryWorld);
    expect(await page.locator('.cm-content').evaluate((el) => [el.getAttribute('lang'), el.getAttribute('dir')])).toEqual([tag, dir]);
    await page.screenshot({ path: `${ARTIFACTS}first-chapter-${lang}.png` });

    await expect.poll(async () => (await guestRecord<Stored>(page))?.books.length).toBe(1);
    const { items } = (await guestRecord<Stored>(page))!.books[0];
    expect(items.filter((i) => i.kind === 'part').map((i) => i.title)).toEqual([
      texts.catalogue.titles.actSetup,
      texts.catalogue.titles.actConfrontation,
      texts.catalogue.titles.actResolution,
    ]);
    const first = items.find((i) => i.kind === 'chapter')!;
    expect(first.body).toBe(`# ${texts.catalogue.titles.ordinaryWorld}\n\n<!-- ${texts.guides.ordinaryWorld} -->\n\n`);
    const notes = items.filter((i) => i.title === '__note__').map((i) => i.body.split('\n')[0]);
    expect(notes).toEqual([`# ${texts.notes['roman-uc-perde'].characters.name}`, `# ${texts.notes['roman-uc-perde'].places.name}`]);
    // Nothing of the English tables reaches the book.
    const english = Object.values(en.guides);
    expect(items.filter((i) => english.some((g) => i.body.includes(g))).length).toBe(0);
  });
});
