// Deletions and large books between two devices of one account, through the
// real account service: the trash of chapters and of whole books travels both
// ways, a book deleted forever on one device waits in the other's trash with
// its words, and a book of 12 MiB in 12,000 chapters goes up in slices and
// comes down in pages.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import { accountButton, accountId, addDevice, createAccount, device, dialog, pull, toLibrary, WAIT } from './accountDevices';
import { startAccountService, type AccountService } from './accountService';
import { ownerRecord } from './harness';

interface StoredBook {
  id: string;
  title: string;
  trashed?: number;
  goneElsewhere?: number;
  remote?: boolean;
  items: { id: string; body: string; trashed?: number; seq?: number; dirty?: boolean }[];
}

let service: AccountService;
let browser: Browser;
let a: Page;
let b: Page;
let owner: string;

beforeAll(async () => {
  service = await startAccountService();
  browser = await launchChromium();
  a = await device(browser, service.origin);
  b = await device(browser, service.origin, false);
  await createAccount(a);
  await addDevice(a, b);
  await a.keyboard.press('Escape');
  owner = (await accountId(a))!;
}, 120_000);
afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

const books = async (page: Page) => ((await ownerRecord<{ books: StoredBook[] }>(page, owner))?.books ?? []) as StoredBook[];
const named = async (page: Page, title: string) => {
  await pull(page);
  return (await books(page)).find((x) => x.title === title);
};
const card = (page: Page, title: string) => page.locator('.book-card', { has: page.locator('.book-title', { hasText: title }) });

/** A book under its own title whose first chapter holds the text and which has a second chapter; synced when this returns. */
async function twoChapterBook(page: Page, title: string, text: string) {
  await toLibrary(page);
  await page.locator('.new-book').click();
  await page.locator('[data-template="bos"]').click();
  await page.locator('.editor-host [contenteditable="true"]').click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
  if ((await page.getByRole('button', { name: 'Sidebar', pressed: false }).count()) > 0) await page.getByRole('button', { name: 'Sidebar' }).click();
  await page.getByRole('button', { name: 'Add', exact: true }).click();
  await page.getByRole('button', { name: 'Add chapter' }).click();
  // A new chapter opens with its title selected, so the words become its title.
  await page.keyboard.type('Second chapter words.');
  await page.locator('.title-button').click();
  await page.locator('.book-card').first().getByRole('button', { name: 'Book details' }).click();
  await dialog(page).locator('.field input').first().fill(title);
  await dialog(page).getByRole('button', { name: 'Save' }).click();
  await expect
    .poll(async () => {
      const book = await named(page, title);
      return !!book?.remote && book.items.every((i) => i.seq !== undefined && !i.dirty) && book.items.some((i) => i.body.includes('Second chapter words.'));
    }, WAIT)
    .toBe(true);
}

describe('deletions travel', () => {
  it('a chapter moved to the trash on one device is in the trash on the other, and so is its restore', async () => {
    await twoChapterBook(a, 'Trash travels', 'First chapter words.');
    const second = async (page: Page) => (await named(page, 'Trash travels'))?.items.find((i) => i.body.includes('Second chapter words.'));
    await expect.poll(async () => (await second(b)) !== undefined, WAIT).toBe(true);
    expect((await second(b))!.trashed).toBeUndefined();

    await card(a, 'Trash travels').locator('.continue-link').click();
    const row = a.locator('.outline-row', { has: a.locator('.row-name', { hasText: 'Second chapter words.' }) });
    await row.hover();
    await row.getByRole('button', { name: 'Delete' }).click();
    await expect.poll(async () => (await second(b))?.trashed !== undefined, WAIT).toBe(true);
    expect((await second(b))!.body).toContain('Second chapter words.');

    await a.locator('.trash-head').click();
    await a.locator('.trash-item').getByRole('button', { name: 'Restore' }).click();
    await expect.poll(async () => (await second(b))?.trashed, WAIT).toBeUndefined();
  });

  it('a whole book moved to the trash on one device is in the trash on the other, and so is its restore', async () => {
    await twoChapterBook(a, 'Binned book', 'Words in a binned book.');
    await expect.poll(async () => (await named(b, 'Binned book'))?.remote, WAIT).toBe(true);
    await toLibrary(b);
    await toLibrary(a);
    await card(a, 'Binned book').getByRole('button', { name: 'Delete' }).click();
    await expect.poll(async () => (await named(b, 'Binned book'))?.trashed !== undefined, WAIT).toBe(true);
    await expect.poll(() => card(b, 'Binned book').count(), WAIT).toBe(0);
    const trashRow = (page: Page) => page.locator('.trash-row', { hasText: 'Binned book' });
    await expect.poll(() => trashRow(b).count(), WAIT).toBe(1);
    expect((await named(b, 'Binned book'))!.items.map((i) => i.body).join('\n')).toContain('Words in a binned book.');

    // Restored on the other device, it is back on the first.
    await trashRow(b).getByRole('button', { name: 'Restore' }).click();
    await expect.poll(async () => (await named(a, 'Binned book'))?.trashed, WAIT).toBeUndefined();
    await expect.poll(() => card(a, 'Binned book').count(), WAIT).toBe(1);
  });

  it('a book deleted forever on one device moves to the other device’s trash with its words, marked as deleted there', async () => {
    await twoChapterBook(a, 'Gone for good', 'Words worth keeping.');
    await expect.poll(async () => (await named(b, 'Gone for good'))?.remote, WAIT).toBe(true);
    await toLibrary(a);
    await card(a, 'Gone for good').getByRole('button', { name: 'Delete' }).click();
    const trashRow = (page: Page) => page.locator('.trash-row', { hasText: 'Gone for good' });
    await trashRow(a).getByRole('button', { name: 'Delete forever' }).click();
    await a.getByRole('dialog').getByRole('button', { name: 'Yes, delete forever' }).click();
    await expect.poll(async () => (await books(a)).some((x) => x.title === 'Gone for good'), WAIT).toBe(false);

    await toLibrary(b);
    await expect.poll(async () => (await named(b, 'Gone for good'))?.goneElsewhere !== undefined, WAIT).toBe(true);
    const kept = (await named(b, 'Gone for good'))!;
    expect(kept.trashed).toBeDefined();
    expect(kept.items.map((i) => i.body).join('\n')).toContain('Words worth keeping.');
    await expect.poll(() => trashRow(b).locator('.trash-note').textContent(), WAIT).toBe('Deleted on another device');
    expect(await card(b, 'Gone for good').count()).toBe(0);
    await expect.poll(() => accountButton(b).getAttribute('data-sync-status'), WAIT).toBe('idle');
  });
});

describe('large books', () => {
  it('a book of 12 MiB in 12,000 chapters goes up from one device and comes down whole on the other', async () => {
    const chapters = 12_000;
    const filler = 'x'.repeat(1040);
    const id = '0b0e0000-0000-4000-8000-000000000000';
    const now = Date.now();
    const big = {
      id,
      title: 'Very large book',
      author: '',
      created: now,
      activeId: `00000000-0000-4000-8000-${String(0).padStart(12, '0')}`,
      items: Array.from({ length: chapters }, (_, n) => ({
        id: `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`,
        kind: 'chapter',
        title: '',
        body: `# Chapter ${n}\n\n${filler}`,
        updated: now,
        versions: [],
      })),
    };
    const mine = (await ownerRecord<{ books: unknown[] }>(a, owner)) ?? { books: [], owner };
    await ownerRecord(a, owner, { ...mine, books: [...mine.books, big] });
    await a.reload();
    await a.locator('.library').waitFor();
    const whole = async (page: Page) => {
      const book = await named(page, 'Very large book');
      if (!book || book.items.length !== chapters) return false;
      return book.items.every((i, n) => i.body === `# Chapter ${n}\n\n${filler}` && i.seq !== undefined && !i.dirty);
    };
    await expect.poll(() => whole(a), { timeout: 240_000, interval: 2000 }).toBe(true);
    await expect.poll(() => whole(b), { timeout: 240_000, interval: 2000 }).toBe(true);
    const bytes = (await named(b, 'Very large book'))!.items.reduce((sum, i) => sum + i.body.length, 0);
    expect(bytes).toBeGreaterThan(12 * 1024 * 1024);
  }, 600_000);
});
