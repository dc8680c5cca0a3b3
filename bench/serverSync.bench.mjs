// Server sync in Debian's Chromium against the real account service: a pass
// over 20 books of 40 chapters (2,000 words each) when everything is new,
// when nothing changed and when one chapter changed. Prints requests, bytes up
// and down, wall time and the longest main-thread task during each pass, beside
// the cost the design sets (one listing plus one exchange per book).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../scripts/chromium.mjs';
import { longestTasks, traceTasks } from './mainThreadTrace.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const BOOKS = 20;
const CHAPTERS = 40;
const WORDS = 2000;
const LONG_TASK = 50;

const dir = mkdtempSync(join(tmpdir(), 'tw-sync-bench-'));
const service = spawn(`${root}build/server/tomewright-account`, ['--db', `sqlite:${dir}/account.db`, '--listen', '127.0.0.1:0', '--web', `${root}dist/web`]);
const origin = await new Promise((resolve, reject) => {
  let seen = '';
  service.stdout.on('data', (d) => {
    seen += d;
    const m = /open (http:\/\/localhost:\d+)/.exec(seen);
    if (m) resolve(m[1]);
  });
  service.on('exit', (code) => reject(new Error(`the service stopped: ${code}`)));
});

function library() {
  // Words drawn from a seeded generator, so the text compresses like prose rather than like a repeated phrase.
  let seed = 7;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const word = () => Array.from({ length: 2 + Math.floor(next() * 8) }, () => 'etaoinshrdlucmfwypvbgkq'[Math.floor(next() * next() * 23)]).join('');
  const chapter = () => Array.from({ length: WORDS }, word).join(' ');
  const books = [];
  for (let b = 0; b < BOOKS; b++) {
    const items = [];
    for (let c = 0; c < CHAPTERS; c++)
      items.push({ id: crypto.randomUUID(), kind: 'chapter', title: '', body: `# Chapter ${c + 1}\n\n${chapter()}\n`, updated: 1, versions: [], dirty: true });
    books.push({ id: crypto.randomUUID(), title: `Book ${b + 1}`, author: 'Bench', genre: 'roman', created: 1, items, activeId: items[0].id, metaDirty: true, orderDirty: true });
  }
  return books;
}

const browser = await launchChromium();
try {
  const page = await browser.newPage({ locale: 'en-US', viewport: { width: 1280, height: 900 } });
  await page.goto(origin + '/');
  await page.locator('.library').waitFor();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('WebAuthn.enable');
  await cdp.send('WebAuthn.addVirtualAuthenticator', {
    options: { protocol: 'ctap2', transport: 'internal', hasResidentKey: true, hasUserVerification: true, isUserVerified: true, automaticPresenceSimulation: true },
  });
  // An account made through the service's own ceremony, its library put where the device keeps it.
  const { id: account, recoveryCode } = await page.evaluate(async () => {
    const post = async (path, body) => (await fetch('/api' + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) })).json();
    const options = await post('/auth/register/options', { name: 'Bench' });
    const credential = await navigator.credentials.create({ publicKey: PublicKeyCredential.parseCreationOptionsFromJSON(options) });
    const { recoveryCode } = await post('/auth/register/verify', { response: credential.toJSON() });
    return { id: (await (await fetch('/api/me')).json()).user.id, recoveryCode };
  });
  await page.evaluate(
    ([books, owner]) =>
      new Promise((done) => {
        indexedDB.open('keyval-store').onsuccess = (event) => {
          const tx = event.target.result.transaction('keyval', 'readwrite');
          tx.objectStore('keyval').put({ books, activeBookId: null, settings: { lang: 'en' }, owner, deletedBooks: [], driveTrash: [] }, `tomewright:platform:v1:${owner}`);
          tx.oncomplete = () => done();
        };
      }),
    [library(), account],
  );

  // Counts a page's service calls and their bytes, and watches its passes and long tasks from inside it.
  async function instrument(page, cdp) {
    let calls = [];
    await cdp.send('Network.enable');
    const pending = new Map();
    cdp.on('Network.requestWillBeSent', (e) => {
      if (e.request.url.includes('/api/')) pending.set(e.requestId, { up: (e.request.postData ?? '').length, down: 0, me: e.request.url.endsWith('/api/me') });
    });
    // Body bytes as they arrive: the finishing event's own count leaves out what a fetch streamed.
    cdp.on('Network.dataReceived', (e) => {
      const call = pending.get(e.requestId);
      if (call) call.down += e.dataLength;
    });
    cdp.on('Network.loadingFinished', (e) => {
      const call = pending.get(e.requestId);
      if (!call) return;
      pending.delete(e.requestId);
      calls.push(call);
    });
    const installed = () =>
      page.evaluate(() => {
        window.__pass = { start: 0, end: 0 };
        const look = () => {
          const status = document.querySelector('.account-button')?.getAttribute('data-sync-status');
          if (status === 'syncing' && !window.__pass.start) {
            window.__pass.start = performance.now();
            performance.mark('pass-start');
          }
          if (status === 'idle' && window.__pass.start && !window.__pass.end) {
            window.__pass.end = performance.now();
            performance.mark('pass-end');
          }
        };
        new MutationObserver(look).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-sync-status'] });
      });
    /** Runs `start` and measures the pass it brings about. */
    return async function passOver(start, { reload = false } = {}) {
      calls = [];
      const stop = await traceTasks(page);
      if (reload) {
        await page.reload();
        await installed();
      } else await page.evaluate(() => (window.__pass = { start: 0, end: 0 }));
      await start();
      await page.waitForFunction(() => window.__pass.end > 0, null, { timeout: 120_000 });
      // Only the tasks of the pass itself, from the status turning to syncing to its turning idle.
      const tasks = longestTasks(await stop(['pass-start', 'pass-end']), LONG_TASK);
      // A pass asked for meanwhile follows 500 ms later: only this pass's calls count.
      const mine = calls.filter((c) => !c.me);
      const pass = await page.evaluate(() => window.__pass);
      return {
        requests: mine.length,
        up: mine.reduce((n, c) => n + c.up, 0),
        down: mine.reduce((n, c) => n + c.down, 0),
        ms: pass.end - pass.start,
        tasks,
      };
    };
  }
  // Bytes up and down are the request and answer bodies.
  const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
  const report = (name, r) =>
    console.log(
      `${name.padEnd(24)} ${String(r.requests).padStart(3)} requests (design: ${BOOKS + 1})  up ${kib(r.up).padStart(11)}  down ${kib(r.down).padStart(10)}  ${r.ms.toFixed(0).padStart(6)} ms  longest task ${r.tasks.cpuMs.toFixed(0)} ms of processor time, ${r.tasks.wallMs.toFixed(0)} ms wall (${r.tasks.over} over ${LONG_TASK} ms; goal: none over ${LONG_TASK} ms)`,
    );

  console.log(`${BOOKS} books × ${CHAPTERS} chapters × ${WORDS} words; the design's cost of a pass: 1 listing + ${BOOKS} exchanges = ${BOOKS + 1} requests`);
  const onA = await instrument(page, cdp);
  report('first pass, uploading', await onA(async () => undefined, { reload: true }));
  await page.waitForFunction(() => document.querySelector('.account-button')?.getAttribute('data-sync-status') === 'idle');

  // A second device signs in with the recovery code and takes the whole library.
  const other = await browser.newPage({ locale: 'en-US', viewport: { width: 1280, height: 900 } });
  await other.goto(origin + '/');
  await other.locator('.library').waitFor();
  await other.evaluate(async (code) => {
    await fetch('/api/auth/recover', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ code }) });
  }, recoveryCode);
  const onB = await instrument(other, await other.context().newCDPSession(other));
  report('first pass, downloading', await onB(async () => undefined, { reload: true }));

  // The recovery code's sign-in ended the first device's session; the second device goes on.
  report('nothing changed', await onB(() => other.evaluate(() => window.dispatchEvent(new Event('online')))));
  report(
    'one chapter changed',
    await onB(async () => {
      await other.locator('.book-card .continue-link').first().click();
      await other.locator('.cm-content').click();
      await other.keyboard.press('Control+End');
      await other.keyboard.type(' More.');
    }),
  );
} finally {
  await browser.close();
  service.kill('SIGTERM');
  rmSync(dir, { recursive: true, force: true });
}
