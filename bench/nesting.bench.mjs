// Deep nesting in Chromium: a single line of list markers ("- - - … x") of
// 2,500, 5,000 and 10,000 levels through the export converter, which caps the
// nesting, beside prose of the same length (the baseline) and beside the
// uncapped CommonMark converter on the same line. Time per 10,000 bytes shows whether the
// cost stays linear in the text.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildExportPage } from '../e2e/exportPage.mjs';
import { launchChromium } from '../scripts/chromium.mjs';
import { startServer } from '../scripts/serve.mjs';

const LEVELS = [2_500, 5_000, 10_000];
/** The uncapped converter grows with the square of the depth: beyond this it only costs the run its time. */
const UNCAPPED_UP_TO = 5_000;
const RUNS = 3;

const folder = mkdtempSync(join(tmpdir(), 'tw-nesting-bench-'));
try {
  await buildExportPage(folder);
  const { server, url } = await startServer(folder);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.goto(url);
    console.log(`one line of list markers through the export converter in Chromium (median of ${RUNS}), beside prose of the same length`);
    for (const levels of LEVELS) {
      const result = await page.evaluate(
        ({ levels, runs, uncapped }) => {
          const { tw } = window;
          const line = `${'- '.repeat(levels)}x`;
          const prose = 'word '.repeat(Math.ceil(line.length / 5)).slice(0, line.length);
          const time = (convert, text) => {
            const times = [];
            for (let i = 0; i < runs; i++) {
              const start = performance.now();
              convert(text);
              times.push(performance.now() - start);
            }
            return times.sort((a, b) => a - b)[Math.floor(runs / 2)];
          };
          return {
            bytes: line.length,
            capped: time(tw.markdownToHtml, line),
            baseline: time(tw.markdownToHtml, prose),
            uncapped: uncapped ? time(tw.commonMarkToHtml, line) : null,
          };
        },
        { levels, runs: RUNS, uncapped: levels <= UNCAPPED_UP_TO },
      );
      const per10k = (ms) => ((ms * 10_000) / result.bytes).toFixed(2).padStart(8);
      console.log(
        `  ${String(levels).padStart(6)} levels (${result.bytes} bytes)  capped ${result.capped.toFixed(1).padStart(8)} ms (${per10k(result.capped)} ms/10 kB)  ` +
          `prose baseline ${result.baseline.toFixed(1).padStart(7)} ms  ratio ${(result.capped / result.baseline).toFixed(2)}` +
          (result.uncapped === null ? '' : `  uncapped ${result.uncapped.toFixed(0).padStart(6)} ms`),
      );
    }
  } finally {
    await browser.close();
    server.close();
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
