// Accounts and library sync through the real account service: two browser
// contexts are two devices of one account, signed in with Chromium's virtual
// authenticator and the recovery code.
import { createHash, randomBytes } from 'node:crypto';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import {
  accountButton,
  accountId,
  authenticators,
  createAccount,
  device as open,
  dialog,
  pull,
  recover,
  toLibrary,
  until,
  untilSignedIn,
  WAIT,
} from './accountDevices';
import { endSessionElsewhere, startAccountService, type AccountService } from './accountService';
import { ownerRecord } from './harness';

interface StoredBook {
  id: string;
  title: string;
  author: string;
  contact?: string;
  remote?: boolean;
  metaDirty?: boolean;
  orderDirty?: boolean;
  items: { id: string; title?: string; body: string; seq?: number; dirty?: boolean; trashed?: number; versions: { body: string; label?: string }[] }[];
  syncConflict?: unknown;
  epoch?: string;
  goneElsewhere?: number;
}
interface Stored {
  books: StoredBook[];
}

let service: AccountService;
let browser: Browser;

beforeAll(async () => {
  service = await startAccountService();
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

const device = (origin = service.origin) => open(browser, origin);
const editor = (page: Page) => page.locator('.editor-host [contenteditable="true"]');

/** The account's id per page, learnt while online (the store's key names it). */
const knownIds = new WeakMap<Page, string>();

async function library(page: Page): Promise<Stored> {
  let id = knownIds.get(page) ?? null;
  if (!id && (id = await accountId(page))) knownIds.set(page, id);
  return ((await ownerRecord<Stored>(page, id ?? 'guest')) ?? { books: [] }) as Stored;
}

/** Every chapter text of the device's library, joined, once the device has pulled. */
async function texts(page: Page): Promise<string> {
  await pull(page);
  const stored = await library(page);
  return stored.books.flatMap((b) => b.items.map((i) => i.body)).join('\n');
}

/** The same, leaving out what sits in a book's trash. */
async function liveTexts(page: Page): Promise<string> {
  await pull(page);
  const stored = await library(page);
  return stored.books.flatMap((b) => b.items.filter((i) => (i as { trashed?: number }).trashed === undefined).map((i) => i.body)).join('\n');
}

/** The offer of this device's guest books, after a sign-in on a device that holds some: left for later. */
async function notNow(page: Page) {
  const offer = page.getByRole('dialog', { name: 'Books on this device' });
  await offer.getByRole('button', { name: 'Not now' }).click();
  await until(async () => (await offer.count()) === 0, 'the offer closes');
}

async function newBook(page: Page, words: string) {
  await page.locator('.new-book').click();
  await page.locator('[data-template="bos"]').click();
  await editor(page).click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(words);
}


async function openBookNamed(page: Page, title: string) {
  await toLibrary(page);
  const card = page.locator('.book-card', { has: page.locator('.book-title', { hasText: title }) });
  await until(async () => {
    await pull(page);
    return (await card.count()) > 0;
  }, `the book "${title}" on this device`);
  await card.locator('.continue-link').click();
  await editor(page).waitFor();
}

/** A new book under a title of its own, its chapter holding the given paragraphs; synced when this returns. */
async function bookWith(page: Page, title: string, paragraphs: string[]) {
  await toLibrary(page);
  await page.locator('.new-book').click();
  await page.locator('[data-template="bos"]').click();
  await editor(page).click();
  await page.keyboard.press('Control+End');
  for (const p of paragraphs) {
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await page.keyboard.type(p);
  }
  await page.locator('.title-button').click();
  await page.locator('.book-card').first().getByRole('button', { name: 'Book details' }).click();
  await page.getByRole('dialog').locator('.field input').first().fill(title);
  await page.getByRole('dialog').getByRole('button', { name: 'Save' }).click();
  await synced(page, title);
}

/** Waits until a pass finished with nothing of the book's left to send. */
async function synced(page: Page, title: string) {
  await until(async () => {
    await pull(page);
    const b = await bookNamed(page, title);
    const clean = !!b && !!b.remote && !b.metaDirty && !b.orderDirty && b.items.every((i) => i.seq !== undefined && !i.dirty);
    return clean && (await accountButton(page).getAttribute('data-sync-status')) === 'idle';
  }, `a completed pass over "${title}"`);
}

const bookNamed = async (page: Page, title: string) => (await library(page)).books.find((b) => b.title === title);
/** The book's live conflict copy, if it has one. */
const copyOf = async (page: Page, title: string) => {
  await pull(page);
  return (await bookNamed(page, title))?.items.find((i) => i.title === '__conflict__' && i.trashed === undefined);
};
const chapterOf = async (page: Page, title: string) => {
  await pull(page);
  return (await bookNamed(page, title))?.items.find((i) => i.body.startsWith('# '));
};

/** Waits until the device's stored library holds what was typed (the write follows typing within its window). */
const stored = (page: Page, title: string, text: string) =>
  until(async () => ((await bookNamed(page, title))?.items ?? []).some((i) => i.body.includes(text)), `"${text}" stored`);

/** Puts the caret at the end of the line that holds the text. */
async function caretAfter(page: Page, text: string) {
  await page.locator('.cm-line', { hasText: text }).first().click();
  await page.keyboard.press('End');
}

describe('passkeys', () => {
  it('make an account, sign out, sign in again and add a passkey; a sign-in that ends without a passkey says so', async () => {
    const page = await device();
    const code = await createAccount(page, 'Ada');
    expect(code).toMatch(/^[0-9A-Z]{5}(-[0-9A-Z]{5}){3}$/);
    const id = await accountId(page);

    await accountButton(page).click();
    await dialog(page).getByRole('button', { name: 'Sign out', exact: true }).click();
    await expect.poll(() => accountButton(page).getAttribute('data-signed-in'), WAIT).toBe('false');
    expect(await accountId(page)).toBeNull();

    await accountButton(page).click();
    await dialog(page).getByRole('button', { name: 'Sign in with passkey' }).click();
    await expect.poll(() => accountButton(page).getAttribute('data-signed-in'), WAIT).toBe('true');
    expect(await accountId(page)).toBe(id);

    // A second passkey, on a new authenticator in place of the first, signs in alone.
    const first = authenticators.get(page)!;
    await first.cdp.send('WebAuthn.removeVirtualAuthenticator', { authenticatorId: first.id });
    await first.cdp.send('WebAuthn.addVirtualAuthenticator', {
      options: { protocol: 'ctap2', transport: 'internal', hasResidentKey: true, hasUserVerification: true, isUserVerified: true, automaticPresenceSimulation: true },
    });
    await accountButton(page).click();
    await dialog(page).getByRole('button', { name: 'Add a passkey on this device' }).click();
    await expect.poll(() => dialog(page).getByRole('alert').textContent(), WAIT).toBe('Passkey added');
    await dialog(page).getByRole('button', { name: 'Sign out', exact: true }).click();
    await expect.poll(() => accountButton(page).getAttribute('data-signed-in'), WAIT).toBe('false');
    await accountButton(page).click();
    await dialog(page).getByRole('button', { name: 'Sign in with passkey' }).click();
    await expect.poll(() => accountId(page), WAIT).toBe(id);

    // A prompt the writer cancels, or one with no passkey to give: the page
    // cannot tell them apart, so it names the other ways in.
    const other = await device();
    const { cdp, id: auth } = authenticators.get(other)!;
    await cdp.send('WebAuthn.setUserVerified', { authenticatorId: auth, isUserVerified: false });
    await accountButton(other).click();
    await dialog(other).getByRole('button', { name: 'Sign in with passkey' }).click();
    await expect.poll(() => dialog(other).getByRole('button', { name: 'Sign in with passkey' }).isEnabled(), WAIT).toBe(true);
    expect(await dialog(other).getByRole('alert').textContent()).toContain('No passkey was used');
    expect(await accountButton(other).getAttribute('data-signed-in')).toBe('false');
  });
});

describe('two devices of one account', () => {
  let a: Page;
  let b: Page;

  beforeAll(async () => {
    a = await device();
    b = await device();
    await newBook(a, ' Guest words stay on this device.');
    await toLibrary(a);
    const code = await createAccount(a, 'Writer');
    await notNow(a);
    const replaced = await recover(b, code);
    expect(replaced).not.toBe(code);
    // A recovery sign-in ends the account's other sessions, as after a lost
    // device: the first device falls back to its guest library and signs in
    // again with its own passkey.
    await until(async () => {
      await pull(a);
      return (await accountButton(a).getAttribute('data-signed-in')) === 'false';
    }, 'the first device signed out');
    await accountButton(a).click();
    await dialog(a).getByRole('button', { name: 'Sign in with passkey' }).click();
    await untilSignedIn(a);
    await notNow(a);
    // Each device's account id is learnt while online, whichever test runs first.
    await library(a);
    await library(b);
  }, 120_000);

  it('a book made on one device reaches the other with its words, and edits come back', async () => {
    await newBook(a, ' Lighthouse keepers never sleep.');
    await expect.poll(() => texts(b), WAIT).toContain('Lighthouse keepers never sleep.');

    await b.locator('.book-card .continue-link').first().click();
    await editor(b).click();
    await b.keyboard.press('Control+End');
    await b.keyboard.type(' Except on Sundays.');
    await expect.poll(() => texts(a), WAIT).toContain('Except on Sundays.');
  });

  it('a chapter deleted forever on one device goes to the other’s trash, text and all', async () => {
    await bookWith(a, 'Pruning', ['Keeps.']);
    await openBookNamed(a, 'Pruning');
    if ((await a.getByRole('button', { name: 'Sidebar', pressed: false }).count()) > 0) await a.getByRole('button', { name: 'Sidebar' }).click();
    await a.getByRole('button', { name: 'Add', exact: true }).click();
    await a.getByRole('button', { name: 'Add chapter' }).click();
    await editor(a).click();
    await a.keyboard.press('Control+End');
    await a.keyboard.type('Doomed words.');
    await stored(a, 'Pruning', 'Doomed words.');
    await synced(a, 'Pruning');
    await expect.poll(() => texts(b), WAIT).toContain('Doomed words.');

    const row = a.locator('.outline-row', { has: a.locator('.row-name', { hasText: 'New chapter' }) });
    await row.hover();
    await row.getByRole('button', { name: 'Delete' }).click();
    await a.locator('.trash-head').click();
    await a.locator('.trash-item').getByRole('button', { name: 'Delete forever' }).click();
    await synced(a, 'Pruning');
    await expect.poll(() => liveTexts(b), WAIT).not.toContain('Doomed words.');
    expect(await liveTexts(b)).toContain('Keeps.');
    expect(await texts(b)).toContain('Doomed words.');
  });

  it('edits of different paragraphs made on both devices between passes are merged, with no conflict', async () => {
    await bookWith(a, 'Merging', ['The harbour was quiet.', 'Gulls argued overhead.', 'Night came early.']);
    await openBookNamed(b, 'Merging');
    await openBookNamed(a, 'Merging');
    await a.context().setOffline(true);
    await b.context().setOffline(true);
    await caretAfter(a, 'The harbour was quiet.');
    await a.keyboard.type(' Too quiet.');
    await caretAfter(b, 'Night came early.');
    await b.keyboard.type(' The lamps were lit.');
    await stored(a, 'Merging', 'Too quiet.');
    await stored(b, 'Merging', 'The lamps were lit.');
    await a.context().setOffline(false);
    await synced(a, 'Merging');
    await b.context().setOffline(false);
    await synced(b, 'Merging');
    await synced(a, 'Merging');
    for (const page of [a, b]) {
      await expect.poll(async () => (await chapterOf(page, 'Merging'))?.body, WAIT).toMatch(/The harbour was quiet\. Too quiet\.[^]*Night came early\. The lamps were lit\./);
      expect((await bookNamed(page, 'Merging'))?.syncConflict).toBeUndefined();
    }
    // The editor on B shows the merged text.
    await expect.poll(() => b.locator('.cm-content').textContent(), WAIT).toContain('Too quiet.');
  });

  it('the same sentence edited on both devices keeps every word, in the text or a conflict copy', async () => {
    await bookWith(a, 'Clash', ['She opened the door.']);
    await openBookNamed(b, 'Clash');
    await openBookNamed(a, 'Clash');
    await a.context().setOffline(true);
    await b.context().setOffline(true);
    await caretAfter(a, 'She opened the door.');
    await a.keyboard.type(' Slowly.');
    await caretAfter(b, 'She opened the door.');
    await b.keyboard.type(' At once.');
    await stored(a, 'Clash', 'Slowly.');
    await stored(b, 'Clash', 'At once.');
    await a.context().setOffline(false);
    await synced(a, 'Clash');
    await b.context().setOffline(false);
    await synced(b, 'Clash');
    const onB = await chapterOf(b, 'Clash');
    expect(onB?.body).toContain('She opened the door. Slowly.');
    expect((await copyOf(b, 'Clash'))?.body).toContain('She opened the door. At once.');
  });

  it('a clash is told on both devices, its copy outlives 42 incoming changes, and Compare settles it everywhere', async () => {
    // Both devices hold both texts, and both are told: in the chapter, and on the library card.
    await expect.poll(async () => (await copyOf(a, 'Clash'))?.body ?? '', WAIT).toContain('She opened the door. At once.');
    for (const page of [a, b]) {
      await openBookNamed(page, 'Clash');
      await page.getByText('Changed on another device too').waitFor();
    }
    await toLibrary(b);
    await expect.poll(() => b.locator('.book-card', { hasText: 'Clash' }).locator('[data-sync-state]').getAttribute('data-sync-state'), WAIT).toBe('clash');

    // Another device changes the chapter 42 times, and this device takes each change on its own.
    const book = (await bookNamed(b, 'Clash'))!;
    const chapter = (await chapterOf(b, 'Clash'))!;
    let seq = chapter.seq!;
    for (let n = 1; n <= 42; n++) {
      seq = await a.evaluate(
        async ({ bookId, id, body, baseSeq }) => {
          const r = await fetch(`/api/books/${bookId}/sync`, {
            method: 'POST',
            headers: { 'content-type': 'application/json' },
            body: JSON.stringify({ cursor: 0, items: [{ id, kind: 'chapter', title: '', body, baseSeq }] }),
          });
          return ((await r.json()) as { accepted: Record<string, number> }).accepted[id];
        },
        { bookId: book.id, id: chapter.id, body: `${chapter.body} Change ${n}.`, baseSeq: seq },
      );
      const want = seq;
      await until(async () => (await chapterOf(b, 'Clash'))?.seq === want, `change ${n} on the second device`);
    }
    expect((await copyOf(b, 'Clash'))?.body).toContain('She opened the door. At once.');

    // Compare on the device whose text lost: keeping its own puts it back, here and there.
    await openBookNamed(b, 'Clash');
    await b.getByRole('button', { name: 'Compare' }).click();
    const compare = b.getByRole('dialog', { name: 'Compare the two texts' });
    await compare.getByText('She opened the door. At once.').waitFor();
    await compare.getByRole('button', { name: 'Keep mine' }).click();
    await synced(b, 'Clash');
    for (const page of [a, b]) {
      await expect.poll(async () => (await chapterOf(page, 'Clash'))?.body ?? '', WAIT).toContain('She opened the door. At once.');
      await expect.poll(async () => (await copyOf(page, 'Clash')) ?? null, WAIT).toBeNull();
    }
    await b.getByText('Changed on another device too').waitFor({ state: 'detached' });
  }, 300_000);

  it('details changed on both devices show the conflict card, and each action does what it says', async () => {
    await bookWith(a, 'Details', ['Words.']);
    await openBookNamed(b, 'Details');
    await toLibrary(a);
    await a.context().setOffline(true);
    await b.context().setOffline(true);
    await a.locator('.book-card', { hasText: 'Details' }).getByRole('button', { name: 'Book details' }).click();
    await a.getByRole('dialog').locator('.field input').nth(1).fill('Author A');
    await a.getByRole('dialog').locator('.field textarea').fill('1 Quay Street');
    await a.getByRole('dialog').getByRole('button', { name: 'Save' }).click();
    await toLibrary(b);
    await b.locator('.book-card', { hasText: 'Details' }).getByRole('button', { name: 'Book details' }).click();
    await b.getByRole('dialog').locator('.field input').nth(1).fill('Author B');
    await b.getByRole('dialog').getByRole('button', { name: 'Save' }).click();
    await until(async () => (await bookNamed(a, 'Details'))?.author === 'Author A', 'details stored on A');
    await until(async () => (await bookNamed(b, 'Details'))?.author === 'Author B', 'details stored on B');
    await a.context().setOffline(false);
    await synced(a, 'Details');
    await b.context().setOffline(false);
    await synced(b, 'Details');
    await openBookNamed(b, 'Details');
    await b.locator('.conflict-card').waitFor();
    expect(await bookNamed(b, 'Details')).toMatchObject({ author: 'Author A', contact: '1 Quay Street' });
    // The card names both values.
    expect(await b.locator('.conflict-values').textContent()).toMatch(/This device: Author B.*Other device: Author A/);
    await b.getByRole('button', { name: 'Apply my change' }).click();
    await synced(b, 'Details');
    await expect.poll(async () => (await (pull(a), bookNamed(a, 'Details')))?.author, WAIT).toBe('Author B');
    expect((await bookNamed(a, 'Details'))?.contact).toBeUndefined();

    // Once more, and this time the other device's version stays.
    await toLibrary(a);
    await a.context().setOffline(true);
    await b.context().setOffline(true);
    await a.locator('.book-card', { hasText: 'Details' }).getByRole('button', { name: 'Book details' }).click();
    await a.getByRole('dialog').locator('.field input').nth(1).fill('Author A2');
    await a.getByRole('dialog').getByRole('button', { name: 'Save' }).click();
    await toLibrary(b);
    await b.locator('.book-card', { hasText: 'Details' }).getByRole('button', { name: 'Book details' }).click();
    await b.getByRole('dialog').locator('.field input').nth(1).fill('Author B2');
    await b.getByRole('dialog').getByRole('button', { name: 'Save' }).click();
    await until(async () => (await bookNamed(a, 'Details'))?.author === 'Author A2', 'details stored on A');
    await until(async () => (await bookNamed(b, 'Details'))?.author === 'Author B2', 'details stored on B');
    await a.context().setOffline(false);
    await synced(a, 'Details');
    await b.context().setOffline(false);
    await synced(b, 'Details');
    await openBookNamed(b, 'Details');
    await b.getByRole('button', { name: 'Use the other device version' }).click();
    await expect.poll(() => b.locator('.conflict-card').count()).toBe(0);
    await synced(b, 'Details');
    expect((await bookNamed(b, 'Details'))?.author).toBe('Author A2');
    expect((await bookNamed(a, 'Details'))?.author).toBe('Author A2');
  }, 150_000);

  it('the service killed during a pass and started again: the status says so, nothing is lost, the next pass completes', async () => {
    await bookWith(a, 'Outage', ['Before the outage.']);
    await openBookNamed(a, 'Outage');
    await caretAfter(a, 'Before the outage.');
    await a.keyboard.type(' During the outage.');
    await stored(a, 'Outage', 'During the outage.');
    await pull(a);
    // Killed as the pass starts, or just before: either way the pass fails.
    await until(async () => (await accountButton(a).getAttribute('data-sync-status')) === 'syncing', 'a pass', 5000).catch(() => undefined);
    await service.kill();
    await pull(a);
    await expect.poll(() => accountButton(a).getAttribute('data-sync-status'), WAIT).toMatch(/^(error|offline)$/);
    await a.keyboard.type(' Still writing.');
    await stored(a, 'Outage', 'Still writing.');
    await service.restart();
    await synced(a, 'Outage');
    await expect.poll(async () => (await chapterOf(b, 'Outage'))?.body ?? '', WAIT).toContain('Before the outage. During the outage. Still writing.');
  });

  it('a book deleted on another device answers 410 and moves to this device’s trash with the words typed here', async () => {
    await bookWith(a, 'Gone', ['Short life.']);
    await openBookNamed(b, 'Gone');
    // A is offline meanwhile: online, its change stream would tell it of the deletion at once.
    await a.context().setOffline(true);
    await toLibrary(b);
    await b.locator('.book-card', { hasText: 'Gone' }).getByRole('button', { name: 'Delete', exact: true }).click();
    await b.locator('.trash-row', { hasText: 'Gone' }).getByRole('button', { name: 'Delete forever' }).click();
    await b.getByRole('dialog').getByRole('button', { name: 'Yes, delete forever' }).click();
    const listed = () => b.evaluate(async () => ((await (await fetch('/api/books')).json()) as { books: { title: string }[] }).books.map((x) => x.title));
    await until(async () => (await pull(b), !(await listed()).includes('Gone')), 'the deletion on the service');

    await openBookNamed(a, 'Gone');
    await caretAfter(a, 'Short life.');
    await a.keyboard.type(' Written after it was deleted elsewhere.');
    await stored(a, 'Gone', 'Written after it was deleted elsewhere.');
    await a.context().setOffline(false);
    // The pass that hears the 410 marks the book and then ends well.
    await until(async () => (await pull(a), (await bookNamed(a, 'Gone'))?.goneElsewhere !== undefined), 'the book marked as deleted elsewhere');
    await until(async () => (await accountButton(a).getAttribute('data-sync-status')) === 'idle', 'the pass to end well');
    const gone = await bookNamed(a, 'Gone');
    expect(gone?.items.find((i) => i.body.startsWith('# '))?.body).toContain('Short life. Written after it was deleted elsewhere.');
    expect(gone).toMatchObject({ trashed: expect.any(Number), goneElsewhere: expect.any(Number) });
  });

  it('a session ended on the service signs out to the guest library, intact; signing in again brings the account back', async () => {
    const id = knownIds.get(a)!;
    await toLibrary(a);
    await endSessionElsewhere(a.context(), service.origin);
    await pull(a);
    await expect.poll(() => accountButton(a).getAttribute('data-signed-in'), WAIT).toBe('false');
    await expect.poll(() => a.locator('.book-excerpt').allTextContents(), WAIT).toEqual(['“Guest words stay on this device.”']);
    // The account's library is still on the device.
    expect((await ownerRecord<Stored>(a, id))?.books.some((book) => book.title === 'Merging')).toBe(true);

    await accountButton(a).click();
    await dialog(a).getByRole('button', { name: 'Sign in with passkey' }).click();
    await expect.poll(() => accountButton(a).getAttribute('data-signed-in'), WAIT).toBe('true');
    await notNow(a);
    await expect.poll(() => a.locator('.book-title').allTextContents(), WAIT).toContain('Merging');
  });

  it('the desktop approval: the signed-in page approves, the loopback listener gets the code, and its token reads the library', async () => {
    // The desktop program's half, played here: a one-shot listener on 127.0.0.1 and a PKCE pair.
    const verifier = randomBytes(48).toString('base64url');
    const challenge = createHash('sha256').update(verifier).digest('base64url');
    const state = randomBytes(16).toString('base64url');
    let got: URLSearchParams | null = null;
    const listener = createServer((req, res) => {
      const query = new URL(req.url ?? '/', 'http://127.0.0.1').searchParams;
      // The browser may ask for other things too (an icon); only the redirect carries a code.
      if (query.has('code')) got = query;
      res.end('Tomewright desktop is signed in. You can close this tab.');
    });
    await new Promise<void>((done) => listener.listen(0, '127.0.0.1', done));
    const port = (listener.address() as AddressInfo).port;
    try {
      const page = await a.context().newPage();
      await page.goto(`${service.origin}/?desktop=${port}&state=${state}&challenge=${challenge}&confirm=K7QF29XD`);
      const approval = page.getByRole('dialog', { name: 'Desktop app' });
      await approval.getByText('The Tomewright desktop app wants to sign in with this account.').waitFor();
      // The writer sees where the approval goes and the desktop's code, and
      // nothing is sent before saying the codes match.
      await approval.getByText(`at port ${port}.`).waitFor();
      expect(await approval.getByTestId('confirm-code').textContent()).toBe('K7QF-29XD');
      expect(await approval.getByRole('button', { name: 'Approve' }).isDisabled()).toBe(true);
      await approval.getByRole('checkbox').check();
      await approval.getByRole('button', { name: 'Approve' }).click();
      await until(async () => got !== null, 'the loopback redirect');
      expect(got!.get('state')).toBe(state);
      const answer = await fetch(`${service.origin}/api/auth/desktop/token`, {
        method: 'POST',
        headers: { 'content-type': 'application/json; charset=utf-8' },
        body: JSON.stringify({ code: got!.get('code'), verifier }),
      });
      const { token } = (await answer.json()) as { token: string };
      // The token speaks for the same account as the page: the same user, the same library.
      const asDesktop = (path: string) => fetch(`${service.origin}/api${path}`, { headers: { authorization: `Bearer ${token}`, origin: 'tomewright://app' } }).then((r) => r.json());
      const asPage = (path: string) => a.evaluate((p) => fetch(`/api${p}`).then((r) => r.json()), path);
      expect(((await asDesktop('/me')) as { user: { id: string } }).user.id).toBe(await accountId(a));
      expect(await asDesktop('/books')).toEqual(await asPage('/books'));
      await page.close();
    } finally {
      listener.close();
    }

    // A request out of shape, or without the desktop's code to compare, shows no approval at all.
    for (const query of [`desktop=80&state=${state}&challenge=${challenge}&confirm=K7QF29XD`, `desktop=${port}&state=${state}&challenge=${challenge}`]) {
      const page = await a.context().newPage();
      await page.goto(`${service.origin}/?${query}`);
      // The first screen drawn (this tab waits for the library another holds) would carry a valid request's dialog.
      await page.locator('#root > *').first().waitFor();
      expect(await page.getByRole('dialog', { name: 'Desktop app' }).count()).toBe(0);
      await page.close();
    }
  });

  it('typing during passes survives them, and a reload right after typing still reaches the other device', async () => {
    await bookWith(a, 'Steady', ['Begin.']);
    await openBookNamed(a, 'Steady');
    await caretAfter(a, 'Begin.');
    for (let i = 0; i < 12; i++) {
      await a.keyboard.type(` word${i}`, { delay: 20 });
      // Passes keep starting while the writer types.
      await pull(a);
      await a.waitForTimeout(150);
    }
    await a.keyboard.type(' Last words before the reload.');
    await a.reload();
    await expect.poll(async () => (await chapterOf(b, 'Steady'))?.body ?? '', WAIT).toContain(
      `Begin. ${Array.from({ length: 12 }, (_, i) => `word${i}`).join(' ')} Last words before the reload.`,
    );
  });

  it('signing out right after typing sends the words first; offline, what waits is named and the writer chooses', async () => {
    await bookWith(a, 'Leaving', ['Before leaving.']);
    await openBookNamed(a, 'Leaving');
    await caretAfter(a, 'Before leaving.');
    await a.keyboard.type(' Typed right before signing out.');
    await accountButton(a).click();
    await dialog(a).getByRole('button', { name: 'Sign out', exact: true }).click();
    // A book the service no longer has (an earlier test's) cannot go up: it is named, and the writer leaves anyway.
    const unsent = dialog(a).locator('.unsent-list');
    await until(async () => (await accountButton(a).getAttribute('data-signed-in')) === 'false' || (await unsent.count()) > 0, 'signed out, or told what stays');
    if ((await unsent.count()) > 0) {
      expect(await unsent.textContent()).not.toContain('Leaving');
      await dialog(a).getByRole('button', { name: 'Sign out anyway' }).click();
    }
    await untilSignedIn(a, false);
    await expect.poll(async () => (await chapterOf(b, 'Leaving'))?.body ?? '', WAIT).toContain('Before leaving. Typed right before signing out.');

    await accountButton(a).click();
    await dialog(a).getByRole('button', { name: 'Sign in with passkey' }).click();
    await untilSignedIn(a);
    await notNow(a);
    await openBookNamed(a, 'Leaving');
    await a.context().setOffline(true);
    await caretAfter(a, 'Typed right before signing out.');
    await a.keyboard.type(' Written offline.');
    await accountButton(a).click();
    await dialog(a).getByRole('button', { name: 'Sign out', exact: true }).click();
    await dialog(a).getByText('Not sent yet').waitFor();
    expect(await dialog(a).locator('.unsent-list').textContent()).toContain('Leaving');
    await dialog(a).getByRole('button', { name: 'Stay signed in' }).click();
    await a.keyboard.press('Escape');
    expect(await accountButton(a).getAttribute('data-signed-in')).toBe('true');
    await a.context().setOffline(false);
    await expect.poll(async () => (await chapterOf(b, 'Leaving'))?.body ?? '', WAIT).toContain('Typed right before signing out. Written offline.');
  }, 150_000);
});

describe('a guest who makes an account', () => {
  it('is offered the books written here; the one added comes along whole and reaches another device', async () => {
    const g = await device();
    await newBook(g, ' Written before any account.');
    await toLibrary(g);
    await g.locator('.book-card').first().getByRole('button', { name: 'Book details' }).click();
    await dialog(g).locator('.field input').first().fill('Guest novel');
    await dialog(g).locator('.field input').nth(1).fill('Ada Guest');
    await dialog(g).getByRole('button', { name: 'Save' }).click();
    await until(async () => (await bookNamed(g, 'Guest novel'))?.author === 'Ada Guest', 'the details stored');

    const code = await createAccount(g, 'Guest writer');
    const offer = g.getByRole('dialog', { name: 'Books on this device' });
    await offer.getByText('Guest novel').waitFor();
    await offer.getByRole('button', { name: 'Add to my account' }).click();
    await expect.poll(() => g.locator('.book-title').allTextContents(), WAIT).toEqual(['Guest novel']);
    await synced(g, 'Guest novel');

    const h = await device();
    await recover(h, code);
    await expect.poll(() => texts(h), WAIT).toContain('Written before any account.');
    expect((await bookNamed(h, 'Guest novel'))?.author).toBe('Ada Guest');
    // The guest's own library still holds its book, as it was.
    expect((await ownerRecord<Stored>(g, 'guest'))?.books.map((b) => b.title)).toEqual(['Guest novel']);
  }, 150_000);
});

describe('a restored service and a long book', () => {
  let own: AccountService;
  beforeAll(async () => {
    own = await startAccountService();
  });
  afterAll(async () => {
    await own?.stop();
  });

  /** The service's own copy of a book, read from the page with its session. */
  const serviceBook = (page: Page, id: string) =>
    page.evaluate(async (id) => {
      const r = await fetch(`/api/books/${id}/sync`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ cursor: 0, items: [] }) });
      return ((await r.json()) as { items: { body: string }[] }).items.map((i) => i.body).join('\n');
    }, id);

  it('words acknowledged after the backup survive the README restore: the device sends them again under its old epoch', async () => {
    const page = await device(own.origin);
    await createAccount(page, 'Ada');
    await bookWith(page, 'Restored', ['Before the backup.']);
    const copy = own.backup();
    await openBookNamed(page, 'Restored');
    await caretAfter(page, 'Before the backup.');
    await page.keyboard.type(' After the backup.');
    await stored(page, 'Restored', 'After the backup.');
    await synced(page, 'Restored');
    const before = (await bookNamed(page, 'Restored'))!;

    await own.restore(copy);
    expect(await serviceBook(page, before.id)).not.toContain('After the backup.');
    await until(async () => {
      await pull(page);
      return (await serviceBook(page, before.id)).includes('Before the backup. After the backup.');
    }, 'the device sends its words again');
    await until(async () => {
      const epoch = (await bookNamed(page, 'Restored'))?.epoch;
      return !!epoch && epoch !== before.epoch;
    }, 'the book takes the new epoch');
    expect(await texts(page)).toContain('Before the backup. After the backup.');
  });

  it('a book longer than one answer arrives page by page, every chapter once', async () => {
    const page = await device(own.origin);
    await createAccount(page, 'Long');
    const id = await page.evaluate(async () => {
      const id = crypto.randomUUID();
      const items = Array.from({ length: 1100 }, (_, n) => ({ id: crypto.randomUUID(), kind: 'chapter', title: '', body: `# Chapter ${n}\n\nText ${n}.`, baseSeq: 0 }));
      const body = { cursor: 0, meta: { title: 'Very long', author: '' }, order: items.map((i) => i.id), items };
      const r = await fetch(`/api/books/${id}/sync`, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) });
      if (r.status !== 200) throw new Error(`seeding answered ${r.status}`);
      return id;
    });
    await until(async () => {
      await pull(page);
      return ((await library(page)).books.find((b) => b.id === id)?.items.length ?? 0) >= 1100;
    }, 'every chapter of the long book');
    const book = (await library(page)).books.find((b) => b.id === id)!;
    expect(new Set(book.items.map((i) => i.id)).size).toBe(1100);
    expect(book.items.at(-1)!.body).toBe('# Chapter 1099\n\nText 1099.');
  });
});
