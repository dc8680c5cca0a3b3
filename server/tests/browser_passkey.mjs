// Passkeys with a real browser: Chromium's own WebAuthn with its virtual
// authenticator, against the real program, so what libfido2 checks is what a
// browser sends. Run: node browser_passkey.mjs PATH-TO-tomewright-account
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const dir = mkdtempSync(join(tmpdir(), 'tw-browser-'));
writeFileSync(join(dir, 'index.html'), '<!doctype html><title>Tomewright</title>');
const service = spawn(process.argv[2], ['--db', `sqlite:${dir}/account.db`, '--listen', '127.0.0.1:0', '--web', dir]);
const origin = await new Promise((resolve, reject) => {
  service.stdout.on('data', (d) => {
    const m = /open (http:\/\/localhost:\d+)/.exec(String(d));
    if (m) resolve(m[1]);
  });
  service.on('exit', (code) => reject(new Error(`the service stopped: ${code}`)));
});

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking'] });
let passed = 0;
let failed = 0;
const step = async (name, run) => {
  try {
    await run();
    passed++;
    console.log(`ok   ${name}`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}: ${e.message}`);
  }
};
try {
  const page = await browser.newPage();
  await page.goto(origin + '/');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('WebAuthn.enable');
  const authenticator = () => cdp.send('WebAuthn.addVirtualAuthenticator', { options: {
    protocol: 'ctap2', transport: 'internal', hasResidentKey: true, hasUserVerification: true, isUserVerified: true } });
  const phone = (await authenticator()).authenticatorId;

  // The ceremonies exactly as the web edition runs them: the service's JSON
  // options in, the browser's JSON result out.
  const ceremony = (kind, optionsPath, verifyPath, body = {}) => page.evaluate(async ([kind, optionsPath, verifyPath, body]) => {
    const post = async (path, b) => {
      const r = await fetch('/api' + path, { method: 'POST', headers: { 'content-type': 'application/json' }, body: JSON.stringify(b) });
      return { status: r.status, data: await r.json() };
    };
    const options = await post(optionsPath, body);
    try {
      const credential = kind === 'create'
        ? await navigator.credentials.create({ publicKey: PublicKeyCredential.parseCreationOptionsFromJSON(options.data) })
        : await navigator.credentials.get({ publicKey: PublicKeyCredential.parseRequestOptionsFromJSON(options.data) });
      return await post(verifyPath, { response: credential.toJSON() });
    } catch (e) {
      return { error: e.name };
    }
  }, [kind, optionsPath, verifyPath, body]);
  const me = () => page.evaluate(async () => (await fetch('/api/me')).json());
  const signOut = () => page.evaluate(() =>
    fetch('/api/auth/logout', { method: 'POST', headers: { 'content-type': 'application/json' }, body: '{}' }));

  let account;
  await step('register an account with a passkey', async () => {
    const r = await ceremony('create', '/auth/register/options', '/auth/register/verify', { name: 'Browser Writer' });
    assert.equal(r.status, 200, JSON.stringify(r));
    assert.match(r.data.recoveryCode, /^[0-9A-Z]{5}(-[0-9A-Z]{5}){3}$/);
    account = (await me()).user;
    assert.equal(account.name, 'Browser Writer');
  });
  await step('sign out and back in with it', async () => {
    await signOut();
    assert.equal((await me()).user, null);
    const r = await ceremony('get', '/auth/login/options', '/auth/login/verify');
    assert.equal(r.status, 200, JSON.stringify(r));
    assert.equal((await me()).user.id, account.id);
  });
  await step('the same authenticator is not registered twice', async () => {
    const r = await ceremony('create', '/auth/passkey/options', '/auth/passkey/verify');
    assert.equal(r.error, 'InvalidStateError');
  });
  await step('a passkey added on another authenticator signs in too', async () => {
    await cdp.send('WebAuthn.removeVirtualAuthenticator', { authenticatorId: phone });
    await authenticator();
    assert.equal((await ceremony('create', '/auth/passkey/options', '/auth/passkey/verify')).status, 200);
    await signOut();
    const r = await ceremony('get', '/auth/login/options', '/auth/login/verify');
    assert.equal(r.status, 200, JSON.stringify(r));
    assert.equal((await me()).user.id, account.id);
  });
} finally {
  await browser.close();
  service.kill('SIGTERM');
  rmSync(dir, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
