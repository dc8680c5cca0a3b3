// A device that only watches shows another device's words as they are
// written, through the account's change stream of the real service: the
// watching page has no minute timer at all and is never focused or woken, and
// it hears again after the service is killed and started anew. A stream
// whose socket goes half-open (nothing arrives, nothing closes) misses no
// change either.
import { randomUUID } from 'node:crypto';
import { connect, createServer, type Server, type Socket } from 'node:net';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { createChangeStream, SILENCE_MS } from '../workspace/cloud/serverSync/changeStream';
import { launchChromium } from '../scripts/chromium.mjs';
import { addDevice, createAccount, device, WAIT } from './accountDevices';
import { startAccountService, type AccountService } from './accountService';

let service: AccountService;
let browser: Browser;
let a: Page;
let b: Page;

/** The watching device's pages never run the minute timer: whatever they show came another way. */
const withoutMinuteTimer = () => {
  const every = window.setInterval.bind(window);
  window.setInterval = ((run: TimerHandler, ms?: number, ...rest: unknown[]) =>
    ms === 60_000 ? 0 : every(run, ms, ...rest)) as typeof window.setInterval;
};

beforeAll(async () => {
  service = await startAccountService();
  browser = await launchChromium();
  a = await device(browser, service.origin);
  b = await device(browser, service.origin, false);
  await b.context().addInitScript(withoutMinuteTimer);
  await b.reload();
  await b.locator('.library').waitFor();
  await createAccount(a);
  await addDevice(a, b);
  await a.keyboard.press('Escape');
}, 120_000);
afterAll(async () => {
  await browser?.close();
  await service?.stop();
});

const editor = (page: Page) => page.locator('.editor-host [contenteditable="true"]');

async function typeAtEnd(page: Page, text: string) {
  await editor(page).click();
  await page.keyboard.press('Control+End');
  await page.keyboard.type(text);
}

/** A TCP relay to the service whose open connections can be frozen: bytes stop both ways, nothing closes. */
async function freezingRelay(port: number) {
  const open: Socket[] = [];
  const server: Server = createServer((client) => {
    const upstream = connect(port, '127.0.0.1');
    client.pipe(upstream).pipe(client);
    client.on('error', () => upstream.destroy());
    upstream.on('error', () => client.destroy());
    open.push(client, upstream);
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${(server.address() as AddressInfo).port}`,
    freeze() {
      for (const socket of open.splice(0)) {
        socket.unpipe();
        socket.pause();
      }
    },
    close: () => {
      server.close();
    },
  };
}

/** One exchange from page A: a chapter of a new book; returns the book's id. */
const changeABook = (page: Page) =>
  page.evaluate(async (book) => {
    const r = await fetch(`/api/books/${book}/sync`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify({ cursor: 0, items: [{ id: crypto.randomUUID(), kind: 'chapter', title: '', body: 'x', baseSeq: 0 }] }),
    });
    if (r.status !== 200) throw new Error(`exchange answered ${r.status}`);
    return book;
  }, randomUUID());

describe('a watching device', () => {
  it('shows the words another device types without waiting for a timer, and again after the service restarts', async () => {
    await a.locator('.new-book').click();
    await a.locator('[data-template="bos"]').click();
    await typeAtEnd(a, 'First words from A.');
    // The new book reaches B through the stream too; B opens it once and then only watches.
    const card = b.locator('.book-card').first();
    await expect.poll(() => card.count(), WAIT).toBe(1);
    await card.locator('.continue-link').click();
    await expect.poll(() => editor(b).textContent(), WAIT).toContain('First words from A.');

    await typeAtEnd(a, ' More words while B watches.');
    await expect.poll(() => editor(b).textContent(), WAIT).toContain('More words while B watches.');

    await service.kill();
    await service.restart();
    await typeAtEnd(a, ' Words after the restart.');
    await expect.poll(() => editor(b).textContent(), WAIT).toContain('Words after the restart.');
  });

  it('whose stream went half-open notices the silence, opens again and hears every change made meanwhile', async () => {
    const port = Number(new URL(service.origin).port);
    const relay = await freezingRelay(port);
    const cookie = (await a.context().cookies(service.origin)).map((c) => `${c.name}=${c.value}`).join('; ');
    const heard: string[] = [];
    let healthy = false;
    // The minute of silence is the test's to declare; every other pause runs as written.
    let silence: (() => void) | null = null;
    const stream = createChangeStream({
      open: (since, signal) =>
        fetch(`${relay.origin}/api/events${since === undefined ? '' : `?since=${since}`}`, { headers: { cookie }, signal }),
      changed: (book) => heard.push(book),
      health: (h) => void (healthy = h),
      catchUp: () => undefined,
      refused: () => undefined,
      setTimeout: (run, ms) => (ms === SILENCE_MS ? ((silence = run), 0) : setTimeout(run, ms)),
      clearTimeout: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
    });
    try {
      stream.want(true);
      await expect.poll(() => healthy, WAIT).toBe(true);
      const before = await changeABook(a);
      await expect.poll(() => heard, WAIT).toContain(before);

      relay.freeze();
      const during = [await changeABook(a), await changeABook(a)];
      expect(heard).not.toContain(during[0]);
      silence!();
      await expect.poll(() => during.every((book) => heard.includes(book)), WAIT).toBe(true);
    } finally {
      stream.want(false);
      relay.close();
    }
  });
});
