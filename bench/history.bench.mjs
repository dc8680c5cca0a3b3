// The writing history: a year of sessions merged, counted and drawn, beside an empty log.
import { build } from 'esbuild';
import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const out = mkdtempSync(join(tmpdir(), 'tw-bench-history-'));
await build({
  entryPoints: [fileURLToPath(new URL('./history/historyTab.tsx', import.meta.url))],
  bundle: true,
  platform: 'node',
  format: 'cjs',
  jsx: 'automatic',
  outfile: join(out, 'history.cjs'),
  logLevel: 'error',
  define: { 'process.env.NODE_ENV': '"production"' },
});
execFileSync(process.execPath, [join(out, 'history.cjs')], { stdio: 'inherit' });
