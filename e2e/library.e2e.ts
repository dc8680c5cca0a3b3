import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { fileURLToPath } from 'node:url';
import type { Page } from 'playwright-core';
import { guestRecord, startApp, type App } from './harness';

let app: App;
beforeAll(async () => {
  app = await startApp();
});
afterAll(() => app.close());

const fixture = (name: string) => fileURLToPath(new URL(`../workspace/io/import/fixtures/${name}`, import.meta.url));
/** The button that opens a copy of a sample; its name is everything its card shows. */
const sample = (page: Page, title: string) => page.locator('.sample-card', { has: page.locator('.sample-title', { hasText: title }) }).locator('.sample-open');
const cards = (page: Page) => page.locator('.book-card');
const card = (page: Page, title: string) => cards(page).filter({ has: page.locator('.book-title', { hasText: title }) });

/** How many books the guest's stored Workspace holds. */
const storedBookCount = async (page: Page) => (await guestRecord<{ books?: unknown[] }>(page))?.books?.length ?? -1;

/** Opens a copy of a sample, which may wait for its Turkish outline words to arrive. */
async function openSample(page: Page, title: string) {
  await sample(page, title).click();
  await page.locator('.library').waitFor({ state: 'detached' });
}

async function backToLibrary(page: Page) {
  await page.keyboard.press('Control+Shift+L');
  await page.locator('.library').waitFor();
}

async function chooseTemplate(page: Page, name: string) {
  await page.locator('.new-book').click();
  await page.getByRole('dialog').getByRole('button', { name: new RegExp(`^${name}`) }).click();
  await page.locator('.library').waitFor({ state: 'detached' });
  await backToLibrary(page);
}

describe('new books', () => {
  it('builds a book from a template, and the blank book from "Boş kitap"', async () => {
    const en = await app.newPage({ query: '?lang=en' });
    await chooseTemplate(en, 'Novel — three acts');
    await expect.poll(() => cards(en).locator('.book-counts').textContent()).toMatch(/· 7 chapters · 10 scenes$/);

    const tr = await app.newPage({ query: '?lang=tr' });
    await chooseTemplate(tr, 'Boş kitap');
    await expect.poll(() => card(tr, 'Adsız kitap').locator('.book-counts').textContent()).toMatch(/· 1 bölüm$/);
    // The card's excerpt comes from the blank book's first line of prose.
    expect(await card(tr, 'Adsız kitap').locator('.book-excerpt').textContent()).toBe('“Yazmaya başla.”');
  });

  it('opens a copy of a sample, and the template a sample stands for opens that sample', async () => {
    const page = await app.newPage({ query: '?lang=en' });
    await openSample(page, 'Bavul');
    await backToLibrary(page);
    await chooseTemplate(page, 'Textbook');
    await expect.poll(() => cards(page).locator('.book-title').allTextContents()).toEqual(['Hikâye Yazmaya Giriş', 'Bavul']);
    expect(await card(page, 'Bavul').locator('.book-author').textContent()).toBe('Leyla Ertem');
    expect(await card(page, 'Hikâye Yazmaya Giriş').locator('.book-counts').textContent()).toMatch(/· 13 chapters$/);
  });
});

describe('the template dialog', () => {
  it('takes the focus, cycles Tab inside, closes on Escape and on the backdrop, and gives the focus back', async () => {
    const page = await app.newPage({ query: '?lang=en' });
    const opener = page.locator('.new-book');
    await opener.focus();
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: 'New' });
    const focused = () => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.getAttribute('data-template'));
    // The dialog opens once the template words of the language have arrived.
    await expect.poll(focused).toBe('Close');
    await page.keyboard.press('Shift+Tab');
    expect(await focused()).toBe('oyun');
    await page.keyboard.press('Tab');
    expect(await focused()).toBe('Close');
    await page.keyboard.press('Tab');
    expect(await focused()).toBe('roman-yedi-merhale');
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(await opener.evaluate((el) => el === document.activeElement)).toBe(true);

    await opener.click();
    await dialog.click({ position: { x: 5, y: 5 } });
    expect(await dialog.count()).toBe(1);
    await page.mouse.click(3, 3);
    await dialog.waitFor({ state: 'detached' });
    expect(await cards(page).count()).toBe(0);
  });
});

describe('book details', () => {
  it('saves an empty title as "Untitled book" with Enter, and stores a 4000 × 3000 cover as 1800 × 1350 at once', async () => {
    const page = await app.newPage({ query: '?lang=en' });
    await openSample(page, 'Yeşil Mercedes');
    await backToLibrary(page);

    await page.getByRole('button', { name: 'Book details' }).click();
    const dialog = page.getByRole('dialog', { name: 'Book details' });
    const title = dialog.getByLabel('Book title');
    expect(await title.evaluate((el) => el === document.activeElement)).toBe(true);
    await title.fill('   ');
    await dialog.getByLabel('Author').fill('  A. Writer ');
    await dialog.getByLabel('Contact lines').fill('1 Quay Street  \r\nwriter@example.org\n\n');
    await title.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    expect(await cards(page).locator('.book-title').textContent()).toBe('Untitled book');
    expect(await cards(page).locator('.book-author').textContent()).toBe('A. Writer');
    await page.getByRole('button', { name: 'Book details' }).click();
    expect(await dialog.getByLabel('Contact lines').inputValue()).toBe('1 Quay Street\nwriter@example.org');
    await dialog.getByRole('button', { name: 'Close' }).click();

    const jpeg = await page.evaluate(async () => {
      const canvas = document.createElement('canvas');
      canvas.width = 4000;
      canvas.height = 3000;
      const context = canvas.getContext('2d')!;
      const gradient = context.createLinearGradient(0, 0, 4000, 3000);
      gradient.addColorStop(0, '#2a6041');
      gradient.addColorStop(1, '#e6c36a');
      context.fillStyle = gradient;
      context.fillRect(0, 0, 4000, 3000);
      const blob = await new Promise<Blob>((done) => canvas.toBlob((b) => done(b!), 'image/jpeg', 0.95));
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (const byte of bytes) text += String.fromCharCode(byte);
      return btoa(text);
    });
    await page.getByRole('button', { name: 'Book details' }).click();
    await dialog.locator('input[type=file]').setInputFiles({ name: 'cover.jpg', mimeType: 'image/jpeg', buffer: Buffer.from(jpeg, 'base64') });
    const thumb = dialog.locator('.cover-thumb img');
    await thumb.waitFor();
    await expect.poll(() => thumb.evaluate((img: HTMLImageElement) => `${img.naturalWidth}x${img.naturalHeight}`)).toBe('1800x1350');
    expect(await dialog.getByRole('button', { name: 'Replace' }).count()).toBe(1);
    // Closing without saving keeps the cover: it does not wait for Save.
    await dialog.getByRole('button', { name: 'Close' }).click();
    await expect.poll(() => cards(page).locator('.book-cover').getAttribute('class')).toContain('has-image');

    await page.getByRole('button', { name: 'Book details' }).click();
    await dialog.getByRole('button', { name: 'Remove' }).click();
    expect(await dialog.getByRole('button', { name: 'Upload cover' }).count()).toBe(1);
  });
});

describe('the book trash', () => {
  it('deletes at once, restores to the same place, and empties only after the question', async () => {
    const page = await app.newPage({ query: '?lang=en' });
    for (const title of ['Bavul', 'Yeşil Mercedes']) {
      if ((await page.locator('.fold-head[aria-expanded=false]').count()) > 0) await page.locator('.fold-head').click();
      await openSample(page, title);
      await backToLibrary(page);
    }
    const titles = () => cards(page).locator('.book-title').allTextContents();
    expect(await titles()).toEqual(['Yeşil Mercedes', 'Bavul']);

    await card(page, 'Yeşil Mercedes').getByRole('button', { name: 'Delete' }).click();
    expect(await titles()).toEqual(['Bavul']);
    const trash = page.locator('.trash-block');
    expect(await trash.getByRole('heading').textContent()).toBe('Trash (1)');
    await trash.getByRole('button', { name: 'Restore' }).click();
    expect(await titles()).toEqual(['Yeşil Mercedes', 'Bavul']);
    expect(await trash.count()).toBe(0);

    for (const title of ['Yeşil Mercedes', 'Bavul']) await card(page, title).getByRole('button', { name: 'Delete' }).click();
    expect(await trash.getByRole('heading').textContent()).toBe('Trash (2)');
    // With every book in the trash the shelf shows its welcome line again.
    expect(await page.locator('.shelf-empty p').textContent()).toBe('Drafts stay on this device. An account is optional.');
    expect(await page.locator('.shelf-empty').getByRole('button', { name: 'Start your first book' }).count()).toBe(1);
    await trash.getByRole('button', { name: 'Empty trash' }).click();
    expect(await trash.getByText('Delete everything in the trash forever? This cannot be undone.').count()).toBe(1);
    await trash.getByRole('button', { name: 'Cancel' }).click();
    await trash.getByRole('button', { name: 'Empty trash' }).click();
    await trash.getByRole('button', { name: 'Yes, delete forever' }).click();
    expect(await trash.count()).toBe(0);
    await expect.poll(() => storedBookCount(page)).toBe(0);
    await page.reload();
    await page.locator('.library').waitFor();
    expect(await cards(page).count()).toBe(0);
    expect(await page.locator('.trash-block').count()).toBe(0);
  });
});

describe('import', () => {
  async function importThrough(page: Page, path: string) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByRole('button', { name: 'Import' }).click()]);
    await chooser.setFiles(path);
  }

  it('makes a book from a Markdown file and from a Word file chosen in the file chooser', async () => {
    const page = await app.newPage({ query: '?lang=en' });
    await importThrough(page, fixture('draft.v2.md'));
    await page.locator('.library').waitFor({ state: 'detached' });
    await backToLibrary(page);
    await importThrough(page, fixture('libreoffice-writer.docx'));
    await page.locator('.library').waitFor({ state: 'detached' });
    await backToLibrary(page);
    expect(await cards(page).locator('.book-title').allTextContents()).toEqual(['libreoffice-writer', 'draft.v2']);
    expect(await card(page, 'draft.v2').locator('.book-counts').textContent()).toMatch(/· 2 chapters$/);
    expect(await card(page, 'libreoffice-writer').locator('.book-counts').textContent()).toMatch(/· 2 chapters$/);
  });

  it('shows the one alert for a refused file, creates nothing, and hides it at the next choice', async () => {
    const page = await app.newPage({ query: '?lang=en' });
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByRole('button', { name: 'Import' }).click()]);
    await chooser.setFiles({ name: 'notes.markdown', mimeType: 'text/markdown', buffer: Buffer.from('# Title\n') });
    const alert = page.getByRole('alert');
    await alert.waitFor();
    expect(await alert.textContent()).toBe('Could not import. Choose Markdown, plain text or Word (up to 10 MB).');
    expect(await cards(page).count()).toBe(0);
    await importThrough(page, fixture('draft.v2.md'));
    await page.locator('.library').waitFor({ state: 'detached' });
    await backToLibrary(page);
    expect(await page.getByRole('alert').count()).toBe(0);
  });
});
