// Export speed: a book of 100,000, 250,000 and 500,000 words (200 chapters, some
// math, a list and a footnote in each) written to EPUB and to DOCX, in both Word
// presets, by the workspace's own export code in
// Chromium, beside pandoc turning the same Markdown into EPUB and DOCX in the
// same run. Time per 100,000 words shows whether the cost grows linearly; the
// peak memory is the renderer's (or pandoc's) highest resident set.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildExportPage } from '../e2e/exportPage.mjs';
import { launchChromium } from '../scripts/chromium.mjs';
import { startServer } from '../scripts/serve.mjs';
import { proseWriter } from './prose.mjs';

const SIZES = [100_000, 250_000, 500_000];
const CHAPTERS = 200;
const RUNS = 3;

const prose = proseWriter({ emphasis: true });

/** Chapter bodies of paragraphs of 80 words; every tenth paragraph holds a formula, every chapter one display formula, a list and a footnote. */
function chapters(totalWords) {
  const perChapter = Math.round(totalWords / CHAPTERS);
  return Array.from({ length: CHAPTERS }, (_, c) => {
    const blocks = [`# Chapter ${c + 1}`];
    for (let written = 0, p = 0; written < perChapter; written += 80, p++) {
      blocks.push(p % 10 === 3 ? `${prose(76)} So $a_${p}^2 + b^2 = c^2$ holds.` : prose(80));
      if (p === 12) blocks.push('$$\n\\sum_{k=1}^{n} k = \\frac{n(n+1)}{2}\n$$');
      if (p === 20) blocks.push(`- ${prose(6)}\n- ${prose(6)}\n  - ${prose(4)}\n\n1. ${prose(5)}\n2. ${prose(5)}`, `${prose(30)}[^n]\n\n[^n]: ${prose(20)}`);
    }
    return blocks.join('\n\n') + '\n';
  });
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** Highest resident set of a command, in MiB, through the wait status of its children. */
function pandoc(args) {
  const times = [];
  let peak = 0;
  for (let i = 0; i < RUNS; i++) {
    const start = process.hrtime.bigint();
    const run = spawnSync('/usr/bin/time', ['-f', '%M', 'pandoc', ...args], { encoding: 'utf8', maxBuffer: 1 << 26 });
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
    if (run.status !== 0) throw new Error(`pandoc failed: ${run.stderr}`);
    peak = Math.max(peak, Number(run.stderr.trim().split('\n').pop()) / 1024);
  }
  return { ms: median(times), peakMiB: peak };
}

/** The highest resident set of the browser's page renderers, which the browser itself names. */
async function rendererPeakMiB(browser) {
  const session = await browser.newBrowserCDPSession();
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  let peak = 0;
  for (const { type, id } of processInfo) {
    if (type !== 'renderer') continue;
    const hwm = /VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${id}/status`, 'utf8'));
    if (hwm) peak = Math.max(peak, Number(hwm[1]) / 1024);
  }
  return peak;
}

/** Times one format in a fresh browser, so the renderer's peak belongs to this export alone. */
async function ours(url, format, words) {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.goto(url);
    const result = await page.evaluate(
      async ({ format, words, runs }) => {
        const { tw } = window;
        const bodies = await (await fetch(`book-${words}.json`)).json();
        const book = {
          ...tw.sampleBook('en'),
          cover: undefined,
          items: bodies.map((body, i) => ({ id: `c${i}`, kind: 'chapter', title: '', body, updated: 0, versions: [] })),
        };
        const media = { get: async () => undefined };
        const write = async (b) =>
          format === 'epub' ? tw.writeEpub(b, { media }) : tw.writeDocx(b, { preset: format === 'docx' ? 'standard' : 'manuscript' });
        // The first call loads the math typesetter and warms the engine up.
        await write({ ...book, items: book.items.slice(0, 2) });
        const times = [];
        let bytes = 0;
        for (let i = 0; i < runs; i++) {
          const start = performance.now();
          bytes = (await write(book)).byteLength;
          times.push(performance.now() - start);
        }
        times.sort((a, b) => a - b);
        return { ms: times[Math.floor(runs / 2)], bytes };
      },
      { format, words, runs: RUNS },
    );
    return { ...result, peakMiB: await rendererPeakMiB(browser) };
  } finally {
    await browser.close();
  }
}

const folder = mkdtempSync(join(tmpdir(), 'tw-export-bench-'));
try {
  await buildExportPage(folder);
  for (const words of SIZES) {
    const bodies = chapters(words);
    writeFileSync(join(folder, `book-${words}.json`), JSON.stringify(bodies));
    writeFileSync(join(folder, `book-${words}.md`), '% Bench\n\n' + bodies.join('\n'));
  }
  const { server, url } = await startServer(folder);
  try {
    console.log(`export of a ${CHAPTERS}-chapter book in Chromium (median of ${RUNS}) beside pandoc on the same Markdown`);
    for (const words of SIZES) {
      const md = join(folder, `book-${words}.md`);
      let pandocDocx;
      for (const format of ['epub', 'docx', 'docx-manuscript']) {
        const mine = await ours(url, format, words);
        // Both Word presets are measured against the same pandoc run.
        const theirs =
          format === 'epub'
            ? pandoc([md, '-f', 'markdown', '-t', 'epub3', '-o', join(folder, 'pandoc.epub')])
            : (pandocDocx ??= pandoc([md, '-f', 'markdown', '-t', 'docx', '-o', join(folder, 'pandoc.docx')]));
        const per100k = (ms) => ((ms * 100_000) / words).toFixed(0).padStart(6);
        console.log(
          `  ${String(words).padStart(7)} words ${format.padEnd(15)}  ours ${mine.ms.toFixed(0).padStart(6)} ms (${per100k(mine.ms)} ms/100k words, ` +
            `${(mine.bytes / 1048576).toFixed(2)} MiB, renderer peak ${mine.peakMiB.toFixed(0)} MiB)  ` +
            `pandoc ${theirs.ms.toFixed(0).padStart(6)} ms (${per100k(theirs.ms)} ms/100k words, peak ${theirs.peakMiB.toFixed(0)} MiB)  ` +
            `ratio ${(mine.ms / theirs.ms).toFixed(3)}`,
        );
      }
    }
  } finally {
    server.close();
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
