// The book model under load: setBody cost per keystroke, and one full save in
// Chromium's real IndexedDB, at three library sizes.
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../scripts/serve.mjs';
import { launchChromium } from '../scripts/chromium.mjs';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));
const out = mkdtempSync(join(tmpdir(), 'tw-bench-'));

await build({ entryPoints: [here('./model/keystroke.ts')], bundle: true, platform: 'node', format: 'esm', outfile: join(out, 'keystroke.mjs'), logLevel: 'error' });
execFileSync(process.execPath, [join(out, 'keystroke.mjs')], { stdio: 'inherit' });

await build({ entryPoints: [here('./model/save-page.ts')], bundle: true, format: 'iife', outfile: join(out, 'save.js'), logLevel: 'error' });
writeFileSync(join(out, 'index.html'), '<!doctype html><script src="/save.js"></script>');
const { server, url } = await startServer(out);
const browser = await launchChromium();
try {
  const page = await browser.newPage();
  await page.goto(url);
  const rows = await page.evaluate(() => window.runSaveBench());
  for (const r of rows) {
    console.log(
      `full save, ${r.size}: ${(r.bytes / 1e6).toFixed(1)} MB, wall ${r.wallMs.toFixed(0)} ms, main thread blocked ${r.blockedMs.toFixed(0)} ms`,
    );
  }
} finally {
  await browser.close();
  server.close();
}
