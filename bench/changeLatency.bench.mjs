// From a key pressed on one device to another device's editor showing it: two
// Chromium browsers signed in to one account of the real account service, the
// second only watching (never focused, never woken, its minute timer off). 50
// edits, one at a time; prints p50 and p95 beside the goal, and the same for
// the first edit after the service was killed and started again.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium } from '../scripts/chromium.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const EDITS = 50;
const GOAL_P95_MS = 1500;
const EDITOR = '.editor-host [contenteditable="true"]';

const dir = mkdtempSync(join(tmpdir(), 'tw-latency-bench-'));
let service;
function start(listen) {
  service = spawn(`${root}build/server/tomewright-account`, ['--db', `sqlite:${dir}/account.db`, '--listen', listen, '--web', `${root}dist/web`]);
  return new Promise((resolve, reject) => {
    let seen = '';
    service.stdout.on('data', (d) => {
      seen += d;
      const m = /open (http:\/\/localhost:(\d+))/.exec(seen);
      if (m) resolve(m);
    });
    service.on('exit', (code) => reject(new Error(`the service stopped: ${code}`)));
  });
}
const [, origin, port] = await start('127.0.0.1:0');

const first = await launchChromium();
const second = await launchChromium();
try {
  const a = await first.newPage({ locale: 'en-US', viewport: { width: 1280, height: 900 } });
  await a.goto(origin + '/');
  await a.locator('.library').waitFor();
  const cdp = await a.context().newCDPSession(a);
  await cdp.send('WebAuthn.enable');
  await cdp.send('WebAuthn.addVirtualAuthenticator', {
    options: { protocol: 'ctap2', transport: 'internal', hasResidentKey: true, hasUserVerification: true, isUserVerified: true, automaticPresenceSimulation: true },
  });
  const recoveryCode = await a.evaluate(async () => {
    const post = async (path, body) => (await fetch('/api' + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) })).json();
    const options = await post('/auth/register/options', { name: 'Bench' });
    const credential = await navigator.credentials.create({ publicKey: PublicKeyCredential.parseCreationOptionsFromJSON(options) });
    return (await post('/auth/register/verify', { response: credential.toJSON() })).recoveryCode;
  });

  const b = await second.newPage({ locale: 'en-US', viewport: { width: 1280, height: 900 } });
  // The watching device never runs the minute timer: what it shows came through the stream.
  await b.context().addInitScript(() => {
    const every = window.setInterval.bind(window);
    window.setInterval = (run, ms, ...rest) => (ms === 60_000 ? 0 : every(run, ms, ...rest));
  });
  await b.goto(origin + '/');
  await b.locator('.library').waitFor();
  await b.evaluate(async (code) => {
    await fetch('/api/auth/recover', { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify({ code }) });
  }, recoveryCode);
  await b.reload();
  await b.locator('.library').waitFor();
  // The recovery ended A's session: A signs in again with its passkey.
  await a.evaluate(async () => {
    const post = async (path, body) => (await fetch('/api' + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(body) })).json();
    const options = await post('/auth/login/options', {});
    const credential = await navigator.credentials.get({ publicKey: PublicKeyCredential.parseRequestOptionsFromJSON(options) });
    await post('/auth/login/verify', { response: credential.toJSON() });
  });
  await a.reload();
  await a.locator('.library').waitFor();

  await a.locator('.new-book').click();
  await a.locator('[data-template="bos"]').click();
  await a.locator(EDITOR).click();
  await a.keyboard.press('Control+End');
  await a.keyboard.type(' Start.');
  await b.locator('.book-card .continue-link').first().waitFor({ timeout: 60_000 });
  await b.locator('.book-card .continue-link').first().click();
  await b.waitForFunction((s) => document.querySelector(s)?.textContent?.includes('Start.'), EDITOR, { timeout: 60_000 });

  /** Types a marker on A; milliseconds until B's editor shows it. */
  async function edit(marker) {
    await a.keyboard.type(` ${marker}`);
    const pressed = Date.now();
    await b.waitForFunction(([s, m]) => document.querySelector(s)?.textContent?.includes(m), [EDITOR, marker], { timeout: 120_000 });
    return Date.now() - pressed;
  }
  const times = [];
  for (let i = 0; i < EDITS; i++) times.push(await edit(`w${i}q`));
  times.sort((x, y) => x - y);
  const at = (p) => times[Math.min(times.length - 1, Math.ceil((p / 100) * times.length) - 1)];
  console.log(
    `key on A to B's editor, ${EDITS} edits: p50 ${at(50)} ms  p95 ${at(95)} ms  (goal p95 ≤ ${GOAL_P95_MS} ms: ${at(95) <= GOAL_P95_MS ? 'met' : 'missed'})  longest ${times.at(-1)} ms`,
  );
  console.log(`  without the stream a watching device waits for its minute timer: up to 60000 ms`);

  service.kill('SIGKILL');
  await new Promise((done) => service.once('exit', done));
  await start(`127.0.0.1:${port}`);
  console.log(`first edit after the service was killed and started again: ${await edit('after-restart')} ms (reconnect pause 0.5–1 s, then 1–2 s, included)`);
} finally {
  await first.close();
  await second.close();
  service.kill('SIGTERM');
  rmSync(dir, { recursive: true, force: true });
}
