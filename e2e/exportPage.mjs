// Builds the export page script into a folder with an empty start page, for a
// browser to load; shared by the browser tests and the benchmark.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';

const ENTRY = fileURLToPath(new URL('./exportPage.ts', import.meta.url));

/** The page defines `window.tw` with the export functions. */
export async function buildExportPage(folder) {
  await build({
    entryPoints: [ENTRY],
    bundle: true,
    format: 'iife',
    globalName: 'tw',
    outfile: join(folder, 'export.js'),
    // The math typesetter brings its style sheet and fonts along.
    loader: { '.woff2': 'file', '.woff': 'file', '.ttf': 'file' },
    logLevel: 'warning',
  });
  writeFileSync(
    join(folder, 'index.html'),
    '<!doctype html><meta charset="utf-8"><link rel="stylesheet" href="export.css"><body><script src="export.js"></script>',
  );
}
