// Manuscript import speed in Chromium: a 10 MiB Markdown manuscript and a Word
// novel of about 150,000 words, each read by the workspace's own import code
// (bundled with esbuild, run in the page). The baseline is pandoc turning the
// same Word file into Markdown.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'esbuild';
import { launchChromium } from '../scripts/chromium.mjs';
import { startServer } from '../scripts/serve.mjs';
import { proseWriter } from './prose.mjs';

const ROOT = fileURLToPath(new URL('..', import.meta.url));
const RUNS = 5;
const MD_BYTES = 10_485_760;
const NOVEL_WORDS = 150_000;

const prose = proseWriter();

/** Chapters of 3,000 words in paragraphs of 80, with a scene heading now and then. */
function novelMarkdown(totalWords) {
  const parts = [];
  let written = 0;
  for (let chapter = 1; written < totalWords; chapter++) {
    parts.push(`# Chapter ${chapter}`);
    for (let p = 0; p < 38 && written < totalWords; p++) {
      if (p === 19) parts.push(`### Scene ${chapter}.2`);
      parts.push(prose(80));
      written += 80;
    }
  }
  return parts.join('\n\n') + '\n';
}

function markdownOfSize(bytes) {
  let text = '';
  let chapter = 1;
  while (Buffer.byteLength(text) < bytes - 2000) {
    text += `# Chapter ${chapter}\n\n`;
    for (let p = 0; p < 30; p++) text += prose(90) + '\n\n';
    chapter++;
  }
  return text.slice(0, bytes - 1) + '\n';
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

function timePandoc(file) {
  const times = [];
  for (let i = 0; i < RUNS; i++) {
    const start = process.hrtime.bigint();
    const run = spawnSync('pandoc', [file, '-f', 'docx', '-t', 'markdown', '-o', '/dev/null']);
    if (run.status !== 0) throw new Error(`pandoc failed: ${run.stderr}`);
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  return median(times);
}

const folder = mkdtempSync(join(tmpdir(), 'tw-import-bench-'));
try {
  writeFileSync(join(folder, 'manuscript.md'), markdownOfSize(MD_BYTES));
  writeFileSync(join(folder, 'novel.md'), novelMarkdown(NOVEL_WORDS));
  const pandoc = spawnSync('pandoc', [join(folder, 'novel.md'), '-o', join(folder, 'novel.docx')], { maxBuffer: 1 << 26 });
  if (pandoc.status !== 0) throw new Error(`pandoc could not write the Word file: ${pandoc.stderr}`);
  writeFileSync(join(folder, 'index.html'), '<!doctype html><meta charset="utf-8"><script src="import.js"></script>');
  await build({
    entryPoints: [join(ROOT, 'workspace/io/import/importFile.ts')],
    bundle: true,
    format: 'iife',
    globalName: 'manuscriptImport',
    outfile: join(folder, 'import.js'),
    logLevel: 'warning',
  });

  const { server, url } = await startServer(folder);
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.goto(url);
    const timeImport = (name) =>
      page.evaluate(
        async ({ name, runs }) => {
          const bytes = await (await fetch(name)).arrayBuffer();
          const file = new File([bytes], name);
          const times = [];
          let chunks = 0;
          for (let i = 0; i < runs; i++) {
            const start = performance.now();
            const result = await window.manuscriptImport.importFile(file);
            times.push(performance.now() - start);
            chunks = result.chunks.length;
          }
          times.sort((a, b) => a - b);
          return { ms: times[Math.floor(runs / 2)], chunks };
        },
        { name, runs: RUNS },
      );
    const md = await timeImport('manuscript.md');
    const docx = await timeImport('novel.docx');
    const baseline = timePandoc(join(folder, 'novel.docx'));
    const mib = (file) => (statSync(join(folder, file)).size / 1048576).toFixed(2);
    const mainPart = spawnSync('unzip', ['-l', join(folder, 'novel.docx'), 'word/document.xml']).stdout.toString().match(/^\s*(\d+)/m)?.[1];

    console.log(`import in Chromium (median of ${RUNS}); baseline: pandoc reading the same Word file into Markdown`);
    console.log(`  Markdown ${mib('manuscript.md')} MiB      ${md.ms.toFixed(1).padStart(8)} ms  (${md.chunks} chapters)  ${(md.ms / baseline).toFixed(3)} × baseline`);
    console.log(`  Word ${NOVEL_WORDS} words, ${mib('novel.docx')} MiB ${docx.ms.toFixed(1).padStart(8)} ms  (${docx.chunks} chapters)  ${(docx.ms / baseline).toFixed(3)} × baseline`);
    if (mainPart) console.log(`  (the Word file's main part holds ${(Number(mainPart) / 1048576).toFixed(2)} MiB of XML)`);
    console.log(`  pandoc docx → markdown          ${baseline.toFixed(1).padStart(8)} ms`);
  } finally {
    await browser.close();
    server.close();
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
