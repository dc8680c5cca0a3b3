// The desktop program signed in through the browser, end to end: the real
// program (its test build, made for a service at DESKTOP_SERVICE_ORIGIN) asks
// for sign-in, the approval page opens in Chromium instead of the desktop's
// browser, the writer approves there, the program receives its token, and its
// workspace shows the account's library as the web edition has it.
import { afterAll, beforeAll, expect, it } from 'vitest';
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { launchChromium } from '../scripts/chromium.mjs';
import { addAuthenticator, startAccountService, type AccountService } from './accountService';

/** The port the desktop build was configured for (`make desktop-sign-in-test` builds it so). */
export const DESKTOP_SERVICE_PORT = 48791;
const SHELL = fileURLToPath(new URL('../build/shell-sync/tests/tomewright-test-shell', import.meta.url));

let service: AccountService;
let browser: Browser;
/** The web edition, signed in to the writer's account by the first test. */
let web: Page;
let home: string;
let shell: ChildProcessWithoutNullStreams;
const answers = new Map<number, (v: { ok: boolean; value?: unknown; error?: string }) => void>();
let nextId = 1;

/** Runs an async function body in the desktop window's page. */
function inDesktop<T>(js: string): Promise<T> {
  const id = nextId++;
  return new Promise((resolve, reject) => {
    answers.set(id, (a) => (a.ok ? resolve(a.value as T) : reject(new Error(a.error))));
    shell.stdin.write(JSON.stringify({ id, js }) + '\n');
  });
}

/** Opens the desktop's account dialog (unless open) and presses the button `buttons` matches with the text, once drawn. */
function pressInAccountDialog(text: string, buttons = '[role=dialog] button'): Promise<boolean> {
  return inDesktop(`
    if (!document.querySelector('[role=dialog]')) document.querySelector('.account-button').click();
    const find = () => [...document.querySelectorAll(${JSON.stringify(buttons)})].find((b) => b.textContent === ${JSON.stringify(text)});
    for (let tries = 0; !find() && tries < 300; tries++) await new Promise((r) => setTimeout(r, 50));
    find().click();
    return true;`);
}

async function until(check: () => Promise<boolean>, what: string, timeout = 60_000): Promise<void> {
  const end = Date.now() + timeout;
  while (!(await check().catch(() => false))) {
    if (Date.now() > end) throw new Error(`gave up waiting: ${what}`);
    await new Promise((r) => setTimeout(r, 300));
  }
}

beforeAll(async () => {
  if (!existsSync(SHELL)) throw new Error(`build the desktop test program for the test service first: make desktop-sign-in-test`);
  service = await startAccountService([], `127.0.0.1:${DESKTOP_SERVICE_PORT}`);
  browser = await launchChromium();
  home = mkdtempSync(join(tmpdir(), 'tw-desktop-home-'));
  // The desktop's default browser is a script that notes the address it was given.
  const opened = join(home, 'opened.txt');
  const script = join(home, 'browser.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s' "$1" > '${opened}'\n`);
  chmodSync(script, 0o755);
  mkdirSync(join(home, 'data/applications'), { recursive: true });
  mkdirSync(join(home, 'config'), { recursive: true });
  writeFileSync(
    join(home, 'data/applications/test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`,
  );
  writeFileSync(join(home, 'config/mimeapps.list'), '[Default Applications]\nx-scheme-handler/http=test-browser.desktop\nx-scheme-handler/https=test-browser.desktop\n');
  shell = spawn('xvfb-run', ['-a', '-s', '-screen 0 1400x900x24 -nolisten tcp', 'dbus-run-session', '--', SHELL], {
    env: { ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CONFIG_HOME: join(home, 'config'), XDG_CACHE_HOME: join(home, 'cache'), GTK_A11Y: 'none' },
  });
  createInterface({ input: shell.stdout }).on('line', (line) => {
    try {
      const answer = JSON.parse(line) as { id?: number; ok: boolean };
      if (typeof answer.id === 'number') answers.get(answer.id)?.(answer);
    } catch {
      // Not a hook answer.
    }
  });
  await until(() => inDesktop<boolean>("return Boolean(document.querySelector('#root button'))"), 'the desktop window draws');
}, 120_000);

afterAll(async () => {
  shell?.stdin.write(JSON.stringify({ id: 0, close: true }) + '\n');
  await new Promise((r) => setTimeout(r, 1000));
  shell?.kill('SIGKILL');
  await browser?.close();
  await service?.stop();
  if (home) rmSync(home, { recursive: true, force: true });
});

it('the desktop program signs in through the approval page and shows the account library, synced with the web edition', async () => {
  // The writer's account and a book, made in the web edition.
  const context = await browser.newContext({ locale: 'en-US' });
  web = await context.newPage();
  await web.goto(service.origin + '/');
  await addAuthenticator(web);
  await web.locator('.library').waitFor();
  await web.locator('.account-button').click();
  await web.getByRole('dialog').getByRole('button', { name: 'Create account' }).click();
  await web.getByRole('dialog').getByRole('button', { name: 'Create account' }).click();
  await web.getByTestId('recovery-code').waitFor();
  await web.getByRole('dialog').getByRole('checkbox').check();
  await web.getByRole('dialog').getByRole('button', { name: 'Close', exact: true }).click();
  await web.locator('.new-book').click();
  await web.locator('[data-template="bos"]').click();
  await web.locator('.editor-host [contenteditable="true"]').click();
  await web.keyboard.press('Control+End');
  await web.keyboard.type(' Written in the browser.');
  const listed = () => web.evaluate(async () => ((await (await fetch('/api/books')).json()) as { books: { id: string }[] }).books.map((b) => b.id));
  await until(async () => (await listed()).length === 1, 'the book on the service');

  // The desktop asks; its browser is told the approval address.
  await pressInAccountDialog('Continue in the browser');
  const opened = join(home, 'opened.txt');
  await until(async () => existsSync(opened), 'the approval address opened in the browser');
  const address = readFileSync(opened, 'utf8');
  expect(address.startsWith(`${service.origin}/?desktop=`)).toBe(true);
  const shownHere = await inDesktop<string>("return document.querySelector('[data-testid=confirm-code]').textContent");
  expect(shownHere).toMatch(/^[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}$/);

  // A link someone else made, aimed at this desktop's listener: its code is not
  // the one the desktop shows, and approving it anyway signs nobody in.
  const port = new URL(address).searchParams.get('desktop');
  const forged = await context.newPage();
  await forged.goto(`${service.origin}/?desktop=${port}&state=${'F'.repeat(22)}&challenge=${'f'.repeat(43)}&confirm=ZZZZ2222`);
  const forgedDialog = forged.getByRole('dialog', { name: 'Desktop app' });
  expect(await forgedDialog.getByTestId('confirm-code').textContent()).toBe('ZZZZ-2222');
  expect(await forgedDialog.getByRole('button', { name: 'Approve' }).isDisabled()).toBe(true);
  await forgedDialog.getByRole('checkbox').check();
  await forgedDialog.getByRole('button', { name: 'Approve' }).click();
  await until(async () => !forged.url().startsWith(service.origin), 'the forged approval leaves for the listener');
  // The listener drops what does not carry its own state, and keeps waiting.
  expect(await forged.evaluate(() => document.body?.innerText ?? '')).not.toContain('Tomewright desktop is signed in');
  expect(await inDesktop<string>("return document.querySelector('.account-button').dataset.signedIn")).toBe('false');

  // The writer compares the codes, ticks that they match, and approves; the
  // browser goes back to the desktop's listener.
  const approval = await context.newPage();
  await approval.goto(address);
  const dialog = approval.getByRole('dialog', { name: 'Desktop app' });
  expect(await dialog.getByTestId('confirm-code').textContent()).toBe(shownHere);
  expect(await dialog.getByRole('button', { name: 'Approve' }).isDisabled()).toBe(true);
  await dialog.getByRole('checkbox').check();
  await dialog.getByRole('button', { name: 'Approve' }).click();
  await until(() => approval.evaluate(() => document.body.innerText.includes('Tomewright desktop is signed in')), 'the desktop answers the browser');

  // The desktop window now holds the account's library, with the browser's words.
  await until(() => inDesktop<boolean>("return document.querySelector('.account-button')?.dataset.signedIn === 'true'"), 'the desktop signed in');
  await until(
    () => inDesktop<boolean>("return [...document.querySelectorAll('.book-excerpt')].some((e) => e.textContent.includes('Written in the browser.'))"),
    "the web edition's book in the desktop window",
  );
  expect(await inDesktop<string>("return document.querySelector('.account-button').dataset.syncStatus")).toBe('idle');
}, 180_000);

it('the desktop program signs in with a code approved on another device, and keeps its token', async () => {
  // Signed out first, by the account dialog's own Sign out.
  await pressInAccountDialog('Sign out', '[role=dialog] .account-actions > button');
  await until(() => inDesktop<boolean>("return document.querySelector('.account-button')?.dataset.signedIn === 'false'"), 'the desktop signed out');
  expect(await inDesktop<unknown>("return await window.shellBridge.core.invoke('account_token')")).toBeNull();

  // The desktop shows a short code and what it is.
  await pressInAccountDialog('Sign in with another device');
  await until(() => inDesktop<boolean>("return Boolean(document.querySelector('[data-testid=device-code]'))"), 'the desktop shows its code');
  const code = await inDesktop<string>("return document.querySelector('[data-testid=device-code]').textContent");
  expect(code).toMatch(/^[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}$/);

  // The signed-in web edition sees what asks and lets it in.
  const looked = await web.evaluate(
    (c) => fetch('/api/devices/lookup', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ code: c }) }).then((r) => r.json()),
    code,
  );
  expect(looked.description).toBe('Tomewright desktop');
  const approved = await web.evaluate(
    (c) => fetch('/api/devices/approve', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ code: c }) }).then((r) => r.status),
    code,
  );
  expect(approved).toBe(200);

  // The desktop is signed in with a token of its own, kept for its next start, and shows the account's library.
  await until(() => inDesktop<boolean>("return document.querySelector('.account-button')?.dataset.signedIn === 'true'"), 'the desktop let in');
  expect(typeof (await inDesktop<unknown>("return await window.shellBridge.core.invoke('account_token')"))).toBe('string');
  await until(
    () => inDesktop<boolean>("return [...document.querySelectorAll('.book-excerpt')].some((e) => e.textContent.includes('Written in the browser.'))"),
    "the account's book in the desktop window",
  );
  // The web edition stays signed in.
  expect(await web.evaluate(() => fetch('/api/me').then((r) => r.json()).then((m) => Boolean(m.user)))).toBe(true);
}, 180_000);
