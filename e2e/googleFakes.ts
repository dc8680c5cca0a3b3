// Google as the browser tests see it: every request to Google's hosts is caught
// by path and answered by a fake Drive in this process, and Google's identity
// script is replaced by one that grants a fresh token at once. Nothing reaches
// Google: any other request to a Google host is aborted.
import { spawn } from 'node:child_process';
import { existsSync, statSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import type { BrowserContext, Route } from 'playwright-core';
import { FakeDrive } from '../workspace/cloud/drive/testing/fakeDrive';

export const API_ORIGIN = 'https://www.googleapis.com';
export const IDENTITY_SCRIPT = 'https://accounts.google.com/gsi/client';
/** A made-up client id in Google's form: the build needs one to ask for tokens at all. */
export const FAKE_CLIENT_ID = '1234567890123-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com';

const ROOT = fileURLToPath(new URL('..', import.meta.url));
export const DRIVE_BUILD = fileURLToPath(new URL('../dist/web-drive', import.meta.url));

/**
 * The web edition built with a client id, next to the plain build; rebuilt when
 * the plain one is newer. The build runs beside the test worker, never blocking
 * it: a worker that stops answering its runner for a minute fails the run.
 */
export async function ensureDriveBuild(): Promise<string> {
  const plain = `${ROOT}dist/web/index.html`;
  const mine = `${DRIVE_BUILD}/index.html`;
  if (existsSync(mine) && (!existsSync(plain) || statSync(mine).mtimeMs >= statSync(plain).mtimeMs)) return DRIVE_BUILD;
  const build = spawn('npx', ['vite', 'build', '--logLevel', 'warn', '--outDir', DRIVE_BUILD], {
    cwd: ROOT,
    stdio: 'inherit',
    env: { ...process.env, VITE_GOOGLE_CLIENT_ID: FAKE_CLIENT_ID },
  });
  const code = await new Promise<number | null>((done, fail) => build.once('error', fail).once('exit', done));
  if (code !== 0) throw new Error(`the build with a Google client id failed (${code})`);
  return DRIVE_BUILD;
}

const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-headers': 'authorization, content-type, x-upload-content-type, x-upload-content-length',
  'access-control-allow-methods': 'GET, POST, PATCH, PUT, OPTIONS',
  'access-control-expose-headers': 'location',
};

/** Google's token client, answering every request with a new token; `window.__googleRefuses` makes it refuse. */
const IDENTITY_SOURCE = `
window.google = { accounts: { oauth2: {
  initTokenClient(config) {
    return { requestAccessToken(options) {
      window.__tokenRequests = (window.__tokenRequests || []).concat([options.prompt]);
      setTimeout(() => {
        if (window.__googleRefuses) config.error_callback({ type: 'popup_closed' });
        else config.callback({ access_token: 'tok-' + Math.random().toString(36).slice(2), expires_in: 3599 });
      }, 10);
    } };
  },
  revoke(token, done) { window.__revoked = token; if (done) done(); },
} } };
`;

async function answerDrive(drive: FakeDrive, route: Route): Promise<void> {
  const request = route.request();
  if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: CORS });
  const headers = await request.allHeaders();
  const body = request.postDataBuffer();
  const { response, drop, delay } = await drive.handle(new Request(request.url(), { method: request.method(), headers, body: body && body.length ? new Uint8Array(body) : undefined }));
  if (delay) await new Promise((r) => setTimeout(r, delay));
  if (drop) return route.abort('connectionreset');
  const out: Record<string, string> = { ...CORS };
  response.headers.forEach((value, key) => (out[key] = value));
  await route.fulfill({ status: response.status, headers: out, body: Buffer.from(await response.arrayBuffer()) });
}

export async function fakeGoogle(context: BrowserContext, drive: FakeDrive): Promise<void> {
  await context.route(/^https:\/\/([a-z0-9-]+\.)*(google|googleapis|gstatic|googleusercontent)\.com\//, async (route) => {
    const url = route.request().url();
    if (url.startsWith(`${API_ORIGIN}/`)) return answerDrive(drive, route);
    if (url === IDENTITY_SCRIPT) return route.fulfill({ status: 200, contentType: 'text/javascript', body: IDENTITY_SOURCE });
    return route.abort('blockedbyclient');
  });
}

export function newFakeDrive(): FakeDrive {
  return new FakeDrive(API_ORIGIN);
}
