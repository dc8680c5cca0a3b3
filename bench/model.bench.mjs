// The book model under load: setBody cost per keystroke, and saving in the real
// IndexedDB of Chromium and of the desktop program's WebKitGTK, at three library sizes.
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../scripts/serve.mjs';
import { launchChromium } from '../scripts/chromium.mjs';
import { startTestShell, testShellBuilt } from './testShell.mjs';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const out = mkdtempSync(join(tmpdir(), 'tw-bench-'));

await build({ entryPoints: [here('./model/keystroke.ts')], bundle: true, platform: 'node', format: 'esm', outfile: join(out, 'keystroke.mjs'), logLevel: 'error' });
execFileSync(process.execPath, [join(out, 'keystroke.mjs')], { stdio: 'inherit' });

await build({ entryPoints: [here('./model/save-page.ts')], bundle: true, format: 'iife', outfile: join(out, 'save.js'), logLevel: 'error' });

function report(engine, rows, startGoal) {
  const ms = (x) => `${x.toFixed(1)} ms`;
  const ratio = (a, b) => (b > 0 ? (a / b).toFixed(3) : 'n/a');
  for (const r of rows) {
    console.log(`${engine}, ${r.size} (${(r.bytes / 1e6).toFixed(1)} MB):`);
    console.log(`  baseline, the whole Workspace as one record: wall ${ms(r.whole.wallMs)}, main thread held ${ms(r.whole.blockedMs)}`);
    console.log(`  one keystroke's save in pieces: wall ${ms(r.pieces.wallMs)}, main thread held ${ms(r.pieces.blockedMs)}` +
      ` (ratio to baseline: wall ${ratio(r.pieces.wallMs, r.whole.wallMs)}, held ${ratio(r.pieces.blockedMs, r.whole.blockedMs)})`);
    console.log(`  first write of every piece (carry-over): wall ${ms(r.first.wallMs)}, held ${ms(r.first.blockedMs)}`);
    console.log(`  start-up read, head and bodies (versions stay on disk): wall ${ms(r.load.wallMs)}, held ${ms(r.load.blockedMs)}; baseline, one record: wall ${ms(r.wholeLoad.wallMs)}, held ${ms(r.wholeLoad.blockedMs)}` +
      ` (ratio: wall ${ratio(r.load.wallMs, r.wholeLoad.wallMs)})`);
    console.log(`  start-up read beside an empty library's: wall ${ms(r.load.wallMs)} vs ${ms(r.emptyLoad.wallMs)}, held ${ms(r.load.blockedMs)} vs ${ms(r.emptyLoad.blockedMs)} (goal: ≤ ${startGoal} ms wall)`);
    console.log(`  Versions tab, first page of a chapter's ${r.versions} versions: wall ${ms(r.versionPage.wallMs)}, held ${ms(r.versionPage.blockedMs)} (goal: ≤ 50 ms)`);
  }
}

writeFileSync(join(out, 'index.html'), '<!doctype html><script src="/save.js"></script>');
const { server, url } = await startServer(out);
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(url);
  report('Chromium', await page.evaluate(() => window.runSaveBench()), 100);
} finally {
  await browser.close();
  server.close();
}

// The same page inside the desktop program's WebKitGTK, through its test build.
if (testShellBuilt()) {
  const shell = startTestShell();
  const request = shell.request;
  try {
    for (let i = 0; ; i++) {
      const answer = await request({ js: "return !!document.querySelector('#root button');" });
      if (answer.ok && answer.value) break;
      if (i > 600) throw new Error('the desktop program never drew its page');
      await new Promise((r) => setTimeout(r, 100));
    }
    const bundle = readFileSync(join(out, 'save.js'), 'utf8');
    const answer = await request({ js: `${bundle}\nreturn await window.runSaveBench();` });
    if (!answer.ok) throw new Error(answer.error);
    report('WebKitGTK (desktop program)', answer.value, 150);
  } finally {
    shell.close();
  }
} else {
  console.log('(desktop program not built: make shell-build, then the WebKitGTK figures follow)');
}
