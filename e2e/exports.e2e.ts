// The exports as the real readers see them: the export code runs in Chromium,
// the EPUB checker reads the e-books, LibreOffice and pandoc read the Word files,
// and Chromium prints the print document to PDF.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import type { Server } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { launchChromium } from '../scripts/chromium.mjs';
// @ts-expect-error a plain ES module without types
import { startServer } from '../scripts/serve.mjs';
import { buildExportPage } from './exportPage.mjs';
import type * as ExportPage from './exportPage';

declare global {
  interface Window {
    tw: typeof ExportPage;
  }
}

// Each checker here is a whole program (a JVM, LibreOffice) whose start alone can
// take over a minute while other work keeps both cores busy.
vi.setConfig({ testTimeout: 300_000 });

let folder: string;
let server: Server;
let browser: Browser;
let page: Page;

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), 'tw-exports-'));
  await buildExportPage(folder);
  const started = (await startServer(folder)) as { server: Server; url: string };
  server = started.server;
  browser = await launchChromium();
  page = await browser.newPage();
  await page.goto(started.url);
});

afterAll(async () => {
  await browser?.close();
  await new Promise((done) => server?.close(done));
  rmSync(folder, { recursive: true, force: true });
});

/** Runs a reader beside the test worker, never blocking it: a worker that stops answering its runner for a minute fails the run. */
async function run(command: string, args: string[]): Promise<string> {
  const child = spawn(command, args, { env: { ...process.env, HOME: folder } });
  let out = '';
  child.stdout.setEncoding('utf8').on('data', (chunk: string) => (out += chunk));
  child.stderr.setEncoding('utf8').on('data', (chunk: string) => (out += chunk));
  const code = await new Promise<number | null>((done, fail) => child.once('error', fail).once('close', done));
  if (code !== 0) throw new Error(`${command} failed: ${out}`);
  return out;
}

/** A single check spends most of its time starting the JVM, so the optimising compiler would only add work. */
function epubcheck(file: string): Promise<string> {
  return run('java', ['-XX:TieredStopAtLevel=1', '-XX:+UseSerialGC', '-jar', '/usr/bin/epubcheck', file]);
}

type Made = 'epub' | 'docx';

/** Makes a file of the sample book in the page and saves it; `cover` picks the cover picture's type. */
async function make(kind: Made, name: string, lang: string, cover: 'png' | 'webp' | 'none' = 'png'): Promise<string> {
  const base64 = await page.evaluate(
    async ({ kind, lang, cover }) => {
      const { tw } = window;
      const book = tw.selectScope(tw.sampleBook(lang), 'with', 'Notes');
      let picture: Blob | undefined = new Blob([tw.COVER_PNG], { type: 'image/png' });
      if (cover === 'webp') {
        const canvas = new OffscreenCanvas(40, 60);
        canvas.getContext('2d')!.fillRect(0, 0, 20, 30);
        picture = await canvas.convertToBlob({ type: 'image/webp' });
      }
      if (cover === 'none') picture = undefined;
      const bytes = kind === 'epub' ? await tw.writeEpub(book, { media: { get: async () => picture } }) : await tw.writeDocx(book);
      let binary = '';
      for (const byte of bytes) binary += String.fromCharCode(byte);
      return btoa(binary);
    },
    { kind, lang, cover },
  );
  const file = join(folder, `${name}.${kind}`);
  writeFileSync(file, Buffer.from(base64, 'base64'));
  return file;
}

describe('EPUB in the EPUB checker', () => {
  it.each([
    ['en', 'png'],
    ['ar', 'webp'],
    ['tr', 'none'],
  ] as const)('the %s book with a %s cover has no errors and no warnings', async (lang, cover) => {
    const file = await make('epub', `book-${lang}-${cover}`, lang, cover);
    const report = await epubcheck(file);
    expect(report).toContain('Messages: 0 fatals / 0 errors / 0 warnings / 0 infos');
    const listing = await run('unzip', ['-l', file]);
    expect(listing.includes('OEBPS/cover.jpg')).toBe(cover === 'webp');
  });

  it('fails on a cover picture the browser cannot decode', async () => {
    const error = await page.evaluate(async () => {
      const { tw } = window;
      const broken = new Blob(['not a picture'], { type: 'image/webp' });
      return tw.writeEpub(tw.sampleBook('en'), { media: { get: async () => broken } }).then(() => 'written', (e: Error) => e.name);
    });
    expect(error).not.toBe('written');
  });
});

describe('Word files in LibreOffice and pandoc', () => {
  /** The sample book's sections, each on a page of its own: two parts, two chapters, the notes part, a note, the plan. */
  const pageHeadings = ['Part One & <Two>', 'The Beginning', 'Two', 'Chapter Two', 'Notes', 'A note', 'Plan'];

  it.each(['en', 'ar'])('LibreOffice lays the %s book out with a title page and a page for each part and chapter', async (lang) => {
    const file = await make('docx', `word-${lang}`, lang);
    await run('soffice', ['--headless', '--convert-to', 'pdf', '--outdir', folder, file]);
    const pdf = file.replace(/\.docx$/, '.pdf');
    expect(await run('pdfinfo', [pdf])).toMatch(/^Pages:\s+8$/m);
    if (lang === 'en') {
      const pages = (await run('pdftotext', ['-layout', pdf, '-'])).split('\f');
      expect(pages[0]).toContain('Test & <Book>');
      pageHeadings.forEach((heading, i) => expect(pages[i + 1].trim().startsWith(heading), heading).toBe(true));
    }
  });

  it('pandoc reads the headings and paragraphs back in order', async () => {
    const markdown = await run('pandoc', ['-f', 'docx', '-t', 'markdown', '--wrap=none', await make('docx', 'word-pandoc', 'en')]);
    const headings = markdown.split('\n').filter((line) => /^#+ /.test(line));
    // Parts are the top level; a chapter's own headings sit one level below.
    expect(headings).toEqual([
      '# Part *One* & \\<Two\\>',
      '## The Beginning',
      '#### A scene heading',
      '# Two',
      '## Chapter Two',
      '##### Deep heading',
      '# Notes',
      '## A note',
      '## Plan',
    ]);
    const order = ['It was *late*, and **cold**.', '> A quote of two lines.', 'The first scene.', 'The second scene.', 'Following line in the heading block.', 'End.', 'Remember the cat.', 'Summary.'];
    const positions = order.map((text) => markdown.indexOf(text));
    expect(positions.every((at) => at >= 0)).toBe(true);
    expect(positions).toEqual([...positions].sort((a, b) => a - b));
  });
});

describe('a Word manuscript as editors read it', () => {
  const PROSE = 'The tide came in twice that day, and each time it brought something back that the village had thrown away years before. ';

  /** The template novel in a preset, saved; `extra` chapters of plain prose make the word count a real book's. */
  async function novel(preset: 'standard' | 'manuscript', extra = 0): Promise<{ file: string; words: number }> {
    const { base64, words } = await page.evaluate(
      async ({ preset, extra, prose }) => {
        const { tw } = window;
        const book = tw.selectScope(tw.manuscriptBook('en'), 'book');
        const chapters = Array.from({ length: extra }, (_, i) => ({
          id: `extra-${i}`,
          kind: 'chapter' as const,
          title: '',
          body: `# Extra ${i + 1}\n\n${Array.from({ length: 40 }, () => prose.repeat(4)).join('\n\n')}`,
          updated: 0,
          versions: [],
        }));
        const full = { ...book, contact: '1 Quay Street, Saltmarsh\nmara@example.org', items: [...book.items, ...chapters] };
        const bytes = await tw.writeDocx(full, { preset });
        let binary = '';
        for (const byte of bytes) binary += String.fromCharCode(byte);
        return { base64: btoa(binary), words: tw.bookWords(full) };
      },
      { preset, extra, prose: PROSE },
    );
    const file = join(folder, `novel-${preset}-${extra}.docx`);
    writeFileSync(file, Buffer.from(base64, 'base64'));
    return { file, words };
  }

  type Pandoc = { t: string; c?: unknown };
  /** Every element of pandoc's reading, depth first. */
  function elements(node: unknown, into: Pandoc[] = []): Pandoc[] {
    if (Array.isArray(node)) for (const child of node) elements(child, into);
    else if (node && typeof node === 'object') {
      if (typeof (node as Pandoc).t === 'string') into.push(node as Pandoc);
      for (const value of Object.values(node)) elements(value, into);
    }
    return into;
  }

  it.each(['standard', 'manuscript'] as const)('pandoc reads real lists, a footnote, a picture, formulas and headers from the %s preset', async (preset) => {
    const { file } = await novel(preset);
    const all = elements(JSON.parse(await run('pandoc', ['-f', 'docx', '-t', 'json', file])).blocks);
    const kinds = new Set(all.map((e) => e.t));
    for (const kind of ['BulletList', 'OrderedList', 'Note', 'Image', 'Math', 'BlockQuote']) expect(kinds.has(kind), kind).toBe(true);
    // Each ordered list keeps the number it starts at.
    const starts = all.filter((e) => e.t === 'OrderedList').map((e) => (e.c as [[number]])[0][0]);
    expect(starts).toEqual([1, 4]);
    // A bullet list nested in another.
    expect(all.filter((e) => e.t === 'BulletList')).toHaveLength(2);
    const maths = all.filter((e) => e.t === 'Math').map((e) => (e.c as [{ t: string }, string])[0].t);
    expect(maths).toEqual(['DisplayMath', 'InlineMath']);
    const headers = all.filter((e) => e.t === 'Header').map((e) => (e.c as [number])[0]);
    // Parts at the top, chapters below them.
    expect(headers.slice(0, 3)).toEqual([1, 2, 2]);
    expect(new Set(headers)).toEqual(new Set([1, 2]));
  });

  it('loses no paragraph: pandoc’s plain text counts within half a percent of the app’s words', async () => {
    const { file, words } = await novel('manuscript', 12);
    const plain = await run('pandoc', ['-f', 'docx', '-t', 'plain', '--wrap=none', file]);
    const counted = plain.split(/\s+/u).filter((w) => w !== '').length;
    expect(words).toBeGreaterThan(40_000);
    expect(Math.abs(counted - words) / words).toBeLessThan(0.005);
  });

  it('LibreOffice sets out the manuscript: title page, running head from page 2, each chapter on a page of its own', async () => {
    const { file } = await novel('manuscript');
    await run('soffice', ['--headless', '--convert-to', 'pdf', '--outdir', folder, file]);
    const pages = (await run('pdftotext', ['-layout', file.replace(/\.docx$/, '.pdf'), '-']))
      .split('\f')
      .map((page) => page.split('\n').map((line) => line.trim()).filter((line) => line !== ''))
      .filter((page) => page.length > 0);
    expect(pages[0].join(' ')).toMatch(/^Mara Quill\s+about 1,000 words 1 Quay Street, Saltmarsh mara@example\.org The Salt Ledger Mara Quill$/);
    expect(pages[1][0]).toBe('Quill / The Salt Ledger / 2');
    // Every part and chapter title stands first on its page, under the running head.
    const firsts = pages.slice(1).map((page) => page[1]);
    for (const title of ['I. Setup', 'The ordinary world', 'Inciting incident', 'II. Confrontation']) expect(firsts, title).toContain(title);
    expect(pages.slice(1).every((page, i) => page[0] === `Quill / The Salt Ledger / ${i + 2}`)).toBe(true);
  });

  it('LibreOffice and xmllint read every part of both presets', async () => {
    for (const preset of ['standard', 'manuscript'] as const) {
      const { file } = await novel(preset);
      const unpacked = join(folder, `unpacked-${preset}`);
      await run('unzip', ['-o', '-q', file, '-d', unpacked]);
      const parts = (await run('find', [unpacked, '-name', '*.xml', '-o', '-name', '*.rels'])).trim().split('\n');
      expect(parts.length).toBeGreaterThanOrEqual(8);
      await run('xmllint', ['--noout', ...parts]);
      await run('soffice', ['--headless', '--convert-to', 'pdf', '--outdir', folder, file]);
      expect(await run('pdftotext', [file.replace(/\.docx$/, '.pdf'), '-'])).toContain('The ordinary world');
    }
  });
});

describe('a hostile book in every format', () => {
  /** Writes the hostile book in the page; `title` stands in for its empty title. */
  async function makeHostile(kind: Made | 'md' | 'pdf', title = ''): Promise<string> {
    const text = await page.evaluate(
      async ({ kind, title }) => {
        const { tw } = window;
        const book = tw.hostileBook(title);
        if (kind === 'md') return tw.markdownOutput(book);
        if (kind === 'pdf') return tw.printDocument(book);
        const bytes = kind === 'epub' ? await tw.writeEpub(book, { media: { get: async () => undefined } }) : await tw.writeDocx(book, { preset: 'manuscript' });
        let binary = '';
        for (const byte of bytes) binary += String.fromCharCode(byte);
        return btoa(binary);
      },
      { kind, title },
    );
    const file = join(folder, `hostile.${kind === 'pdf' ? 'html' : kind}`);
    writeFileSync(file, kind === 'md' || kind === 'pdf' ? text : Buffer.from(text, 'base64'));
    return file;
  }

  /** A handler attribute, a script address or a script element; quoted text of the writer's own may mention them. */
  const SCRIPT = /\son[a-z]+="|(?:href|src)="\s*javascript:|<script/i;

  it('gives an e-book the checker passes, every chapter well-formed within the parser’s depth, without script', async () => {
    const file = await makeHostile('epub');
    const report = await epubcheck(file);
    expect(report).toMatch(/Messages: 0 fatals \/ 0 errors \//);
    const unpacked = join(folder, 'hostile-epub');
    await run('unzip', ['-o', '-q', file, '-d', unpacked]);
    const chapters = ['s001', 's002', 's003', 's004', 's005'].map((name) => join(unpacked, 'OEBPS', `${name}.xhtml`));
    // Without --huge, xmllint keeps libxml2's own depth limit, as readers do.
    await run('xmllint', ['--noout', ...chapters, join(unpacked, 'OEBPS', 'nav.xhtml'), join(unpacked, 'OEBPS', 'content.opf')]);
    const text = chapters.map((chapter) => readFileSync(chapter, 'utf8')).join('\n');
    expect(text).not.toMatch(SCRIPT);
    // Links reach the chapter that holds their heading; those that lead nowhere are text.
    expect(text).toContain('href="s004.xhtml#a-heading"');
    expect(text).toContain('href="s004.xhtml#a-heading-1"');
    expect(text).toContain('href="https://example.org/a%20page?q=1%202"');
    expect(text).not.toContain('notes.md"');
    expect(text).toContain('text-align:center');
    for (const words of ['nowhere', 'my notes', 'titled', 'centred', 'a paragraph in a list', 'listed', 'quoted', 'nested', 'item', 'spanned']) {
      expect(text).toContain(words);
    }
  });

  it('gives a Word file that LibreOffice and pandoc read', async () => {
    const file = await makeHostile('docx');
    await run('soffice', ['--headless', '--convert-to', 'pdf', '--outdir', folder, file]);
    expect(await run('pdftotext', [file.replace(/\.docx$/, '.pdf'), '-'])).toContain('Where links go');
    expect(await run('pandoc', ['-f', 'docx', '-t', 'plain', file])).toContain('Where links go');
  });

  it('gives a print document and a Markdown text without script that pandoc reads', async () => {
    const html = readFileSync(await makeHostile('pdf'), 'utf8');
    expect(html).not.toMatch(SCRIPT);
    const markdown = await makeHostile('md');
    // The dialect is CommonMark with GitHub's extensions, which pandoc reads as "gfm".
    expect(await run('pandoc', ['-f', 'gfm', '-t', 'plain', markdown])).toContain('Where links go');
  });

  it('downloads under a name of at most 200 bytes however long the title', async () => {
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.evaluate(() => window.tw.exportBook(window.tw.hostileBook('ş'.repeat(10_000)), 'md', 'book', 'Notes', { media: { get: async () => undefined } })),
    ]);
    const name = download.suggestedFilename();
    expect(Buffer.byteLength(name)).toBeLessThanOrEqual(200);
    expect(name).toMatch(/^ş+\.md$/);
  });
});

describe('PDF through printing', () => {
  it('prints the print document from a hidden frame without scripts, every section on a page of its own', async () => {
    const html = await page.evaluate(async () => {
      const { tw } = window;
      const book = tw.sampleBook('en');
      await tw.exportBook(book, 'pdf', 'with', 'Notes', { media: { get: async () => undefined } });
      const frame = document.querySelector('iframe')!;
      // Until the print document has loaded, the frame shows an empty document of its own.
      while (frame.contentDocument?.readyState !== 'complete' || !frame.contentDocument.querySelector('section')) {
        await new Promise((later) => setTimeout(later, 20));
      }
      return {
        sandbox: frame.getAttribute('sandbox'),
        size: [frame.offsetWidth, frame.offsetHeight],
        scriptsRan: frame.contentDocument!.querySelectorAll('script').length,
        document: '<!doctype html>' + frame.contentDocument!.documentElement.outerHTML,
        // The chapter holding only a guide comment gets no page.
        sections: tw.sectionList(tw.selectScope(book, 'with', 'Notes')).filter((s) => s.md.trim() !== '').length,
      };
    });
    expect(html.sandbox).toBe('allow-modals allow-same-origin');
    expect(html.size).toEqual([0, 0]);
    expect(html.scriptsRan).toBe(0);

    const printer = await browser.newPage();
    await printer.setContent(html.document, { waitUntil: 'load' });
    const pdf = join(folder, 'print.pdf');
    writeFileSync(pdf, await printer.pdf({ format: 'A4' }));
    await printer.close();
    const pages = (await run('pdftotext', ['-layout', pdf, '-'])).split('\f').filter((p) => p.trim() !== '');
    expect(await run('pdfinfo', [pdf])).toMatch(new RegExp(`^Pages:\\s+${html.sections + 1}$`, 'm'));
    expect(pages[0].trim().split('\n')[0]).toBe('Test & <Book>');
    // "<Two>" in the part title is read as an HTML tag, which the sanitizer removes.
    expect(pages.slice(1).map((p) => p.trim().split('\n')[0].trim())).toEqual(['Part One &', 'The Beginning', 'Two', 'Chapter Two', 'Notes', 'A note', 'Plan']);
  });
});
