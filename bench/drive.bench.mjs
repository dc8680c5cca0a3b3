// The Drive mirror over 20 books of 40 chapters: requests and wall time of the
// first pass, of a pass when nothing changed and of one after a single chapter
// changed, and the longest main-thread task of each; with Drive's change list
// asked first and with every folder listed. Baseline: the idle cost of a pass
// that lists every book folder (two listings plus one per book, 22).
import { build } from 'esbuild';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../scripts/serve.mjs';
import { launchChromium } from '../scripts/chromium.mjs';
import { longestTasks, traceTasks } from './mainThreadTrace.mjs';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const out = mkdtempSync(join(tmpdir(), 'tw-drive-bench-'));
await build({ entryPoints: [here('./drive/drive-page.ts')], bundle: true, format: 'iife', outfile: join(out, 'drive.js'), logLevel: 'error' });
await build({ entryPoints: [here('../workspace/cloud/drive/testing/fakeDrive.ts')], bundle: true, platform: 'node', format: 'esm', outfile: join(out, 'fake.mjs'), logLevel: 'error' });
const { FakeDrive } = await import(join(out, 'fake.mjs'));
writeFileSync(join(out, 'index.html'), '<!doctype html><script src="/drive.js"></script>');

const BASELINE_IDLE_REQUESTS = 2 + 20;
const LONG_TASK = 50;
const CORS = { 'access-control-allow-origin': '*', 'access-control-allow-headers': '*', 'access-control-allow-methods': '*', 'access-control-expose-headers': 'location' };

const drive = new FakeDrive('https://www.googleapis.com');
const { server, url } = await startServer(out);
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.route('https://www.googleapis.com/**', async (route) => {
    const request = route.request();
    if (request.method() === 'OPTIONS') return route.fulfill({ status: 204, headers: CORS });
    const body = request.postDataBuffer();
    const { response } = await drive.handle(new Request(request.url(), { method: request.method(), headers: await request.allHeaders(), body: body?.length ? new Uint8Array(body) : undefined }));
    const headers = { ...CORS };
    response.headers.forEach((v, k) => (headers[k] = v));
    await route.fulfill({ status: response.status, headers, body: Buffer.from(await response.arrayBuffer()) });
  });
  await page.goto(url);
  const rows = [];
  const phases = [
    ['first pass', 'first', true],
    ['nothing changed, change list asked first', 'idle', true],
    ['one chapter changed, change list asked first', 'oneChapter', true],
    ['nothing changed again, change list asked first', 'idle', true],
    ['nothing changed, every folder listed', 'idle', false],
    ['one chapter changed, every folder listed', 'oneChapter', false],
  ];
  for (const [name, phase, changeList] of phases) {
    const before = drive.count;
    const stop = await traceTasks(page);
    const figure = await page.evaluate(([p, c]) => window.driveBench[p](c), [phase, changeList]);
    const tasks = longestTasks(await stop(), LONG_TASK);
    rows.push({ name, requests: drive.count - before, ...figure, tasks });
  }
  const keystroke = await page.evaluate(() => window.driveBench.keystroke());
  console.log('Drive pass, 20 books x 40 chapters of 2500 words (Chromium, fake Drive answering through request interception):');
  for (const r of rows) {
    console.log(`  ${r.name}: ${r.requests} requests (ratio to the idle baseline of ${BASELINE_IDLE_REQUESTS}: ${(r.requests / BASELINE_IDLE_REQUESTS).toFixed(2)}), wall ${r.wallMs.toFixed(0)} ms, longest main-thread task ${r.tasks.cpuMs.toFixed(1)} ms of processor time, ${r.tasks.wallMs.toFixed(1)} ms wall (${r.tasks.over} over ${LONG_TASK} ms; goal: none over ${LONG_TASK} ms), longest stretch between timer turns ${r.blockedMs.toFixed(1)} ms`);
  }
  console.log(`  change check on a keystroke (setBody plus the mirror's check): ${keystroke.perKeystrokeMs.toFixed(2)} ms`);
} finally {
  await browser.close();
  server.close();
}
