// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { exportBook, FILE_TYPES } from './exportBook';
import { fileName, fileStem, MAX_NAME_BYTES } from './fileName';
import { markdownOutput } from './markdownOutput';
import { printDocument } from './printDocument';
import { PRINT_FRAME_LIFETIME_MS, printInFrame } from './printFrame';
import { selectScope } from './scope';
import { bookOf, type Row } from './testBook';

describe('file names', () => {
  it.each([
    ['Kırmızı Şövalye', 'Kırmızı Şövalye'],
    ['كتاب الليل', 'كتاب الليل'],
    ['夜の本', '夜の本'],
    ['Война и мир 2', 'Война и мир 2'],
    ['Straße über Österreich', 'Straße über Österreich'],
    ['«Hello, World!»', '«Hello, World!»'],
    ['What/Why: a "draft"?', 'What Why a draft'],
    ['  ..Hidden\tname..  ', 'Hidden name'],
    ['\u202eevil\u200b', 'evil'],
    ['Cafe\u0301', 'Café'],
    ['CON', 'kitap'],
    ['', 'kitap'],
    ['/:*', 'kitap'],
  ])('%j gives %j', (title, stem) => {
    expect(fileStem(title)).toBe(stem);
  });

  it('names each scope apart from the book', () => {
    expect(fileName('Saltmarsh Lane', 'md')).toBe('Saltmarsh Lane.md');
    expect(fileName('Saltmarsh Lane', 'md', 'Notes only')).toBe('Saltmarsh Lane — Notes only.md');
    expect(fileName('حارة الملح', 'docx', 'ملاحظات')).toBe('حارة الملح — ملاحظات.docx');
  });

  const bytes = (text: string) => new TextEncoder().encode(text).length;
  it.each([
    ['a long Latin title', 'a'.repeat(10_000), 'a'.repeat(MAX_NAME_BYTES - 5) + '.epub'],
    // Two-byte letters: the cut falls between letters, never inside one.
    ['a long Turkish title', 'ş'.repeat(10_000), 'ş'.repeat((MAX_NAME_BYTES - 5) >> 1) + '.epub'],
    ['a long Japanese title', '夜'.repeat(10_000), '夜'.repeat(Math.floor((MAX_NAME_BYTES - 5) / 3)) + '.epub'],
    ['a cut that would end on a space', `${'ab '.repeat(65)}x`, `${'ab '.repeat(64)}ab.epub`],
    ['a short title', 'Notes', 'Notes.epub'],
  ])('%s gives a name within the byte limit', (_name, title, name) => {
    expect(fileName(title, 'epub')).toBe(name);
    expect(bytes(fileName(title, 'epub'))).toBeLessThanOrEqual(MAX_NAME_BYTES);
  });
});

describe('the Markdown output', () => {
  it('has a front matter with title, author and language, and each chapter after its mark', () => {
    const book = bookOf([['chapter', '\n# One\n\n<!-- guide -->\nText. \n\n'], ['chapter', '<!-- x -->'], ['chapter', '# Three']], {
      title: 'Book "one"',
      author: 'Ada',
      lang: 'en',
    });
    expect(markdownOutput(book)).toBe(
      '---\ntitle: "Book \\"one\\""\nauthor: "Ada"\nlang: "en"\ntomewright-chapter-level: 1\n---\n\n' +
        '<!-- chapter -->\n\n# One\n\nText.\n\n<!-- chapter -->\n\n<!-- chapter -->\n\n# Three\n',
    );
  });

  it('puts parts and chapters at distinct levels, and scene breaks only between scenes with text', () => {
    const book = bookOf([['part', 'P'], ['chapter', '# C\n\n<!-- g -->'], ['scene', ''], ['scene', '# S\n\nOne.'], ['scene', ' '], ['scene', 'Two.']], { title: 'T' });
    expect(markdownOutput(book)).toBe(
      '---\ntitle: "T"\ntomewright-chapter-level: 2\n---\n\n# P\n\n<!-- chapter -->\n\n## C\n\n<!-- scene -->\n\n<!-- scene -->\n\n## S\n\nOne.\n\n' +
        '<!-- scene -->\n\n* * *\n\n<!-- scene -->\n\nTwo.\n',
    );
  });

  it('with scope notes holds only the notes', () => {
    const book = bookOf([['chapter', '# C'], ['note', 'A note.'], ['plan', '# Plan']], { title: 'T' });
    expect(markdownOutput(selectScope(book, 'notes'))).toBe('---\ntitle: "T"\ntomewright-chapter-level: 1\n---\n\n<!-- chapter -->\n\nA note.\n\n<!-- chapter -->\n\n# Plan\n');
  });
});

describe('the print document', () => {
  it('sets language and direction, shows the title block and puts every section in its own page', async () => {
    const rows: Row[] = [['part', 'P'], ['chapter', '<!-- nothing yet -->'], ['chapter', '# C\n\n$x$']];
    const html = await printDocument(bookOf(rows, { title: 'A<B', author: 'Me & you', lang: 'ar' }));
    expect(html.startsWith('<!doctype html><html lang="ar" dir="rtl"><head><meta charset="utf-8"><title>A&lt;B</title><style>')).toBe(true);
    expect(html).toContain('section{break-before:page}</style>');
    expect(html).toContain('<body><h1>A&lt;B</h1><p><em>Me &amp; you</em></p>\n<section><h1>P</h1></section>\n<section><h1>C</h1>');
    expect(html).toContain('<math');
    // The chapter without text would be a blank page.
    expect(html.match(/<section>/g)).toHaveLength(2);
  });

  it('is left to right for a Turkish book without an author', async () => {
    const html = await printDocument(bookOf([], { title: 'T', lang: 'tr' }));
    expect(html).toContain('<html lang="tr" dir="ltr">');
    expect(html).toContain('<body><h1>T</h1></body>');
  });
});

describe('printing through a frame', () => {
  afterEach(() => vi.useRealTimers());

  it('adds an invisible frame without scripts, prints it once loaded and removes it a minute later', () => {
    vi.useFakeTimers();
    const frame = printInFrame('<p>x</p>');
    expect(frame.getAttribute('sandbox')).toBe('allow-modals allow-same-origin');
    expect(frame.getAttribute('style')).toBe('position:fixed;width:0;height:0;border:0');
    expect(frame.srcdoc).toBe('<p>x</p>');
    const print = vi.spyOn(frame.contentWindow!, 'print').mockImplementation(() => undefined);
    frame.dispatchEvent(new Event('load'));
    expect(print).toHaveBeenCalledOnce();
    vi.advanceTimersByTime(PRINT_FRAME_LIFETIME_MS - 1);
    expect(frame.isConnected).toBe(true);
    vi.advanceTimersByTime(1);
    expect(frame.isConnected).toBe(false);
  });
});

describe('exporting a book', () => {
  const media = { get: async () => undefined };

  async function download(format: string, scope: 'book' | 'with' | 'notes' = 'book') {
    const blobs: Blob[] = [];
    const revoked: string[] = [];
    // The test browser has no object addresses; these stand in and record what they were given.
    Object.assign(URL, {
      createObjectURL: (blob: Blob) => `blob:${blobs.push(blob)}`,
      revokeObjectURL: (url: string) => revoked.push(url),
    });
    vi.useFakeTimers({ toFake: ['setTimeout'] });
    const names: string[] = [];
    const onClick = (event: Event) => {
      const link = event.target as HTMLAnchorElement;
      names.push(link.download);
      event.preventDefault();
    };
    document.addEventListener('click', onClick);
    const book = bookOf([['chapter', '# C'], ['note', 'N']], { title: 'Yeni Kitap' });
    const before = structuredClone(book);
    try {
      await exportBook(book, format, scope, 'Notlar', { media });
      // The address lives a second after the download starts.
      vi.advanceTimersByTime(999);
      expect(revoked).toEqual([]);
      vi.advanceTimersByTime(1);
      expect(revoked).toEqual(blobs.map((_, i) => `blob:${i + 1}`));
    } finally {
      document.removeEventListener('click', onClick);
      vi.useRealTimers();
    }
    expect(book).toEqual(before);
    return { names, blob: blobs[0] };
  }

  it.each([
    ['docx', 'Yeni Kitap.docx', FILE_TYPES.docx],
    ['epub', 'Yeni Kitap.epub', FILE_TYPES.epub],
    ['md', 'Yeni Kitap.md', FILE_TYPES.md],
    ['mobi', 'Yeni Kitap.epub', FILE_TYPES.epub],
  ])('hands %s over as %s', async (format, name, type) => {
    const { names, blob } = await download(format);
    expect(names).toEqual([name]);
    expect(blob.type).toBe(type);
  });

  it('narrows to the scope with the given notes title', async () => {
    const { blob } = await download('md', 'with');
    expect(await blob.text()).toBe('---\ntitle: "Yeni Kitap"\ntomewright-chapter-level: 2\n---\n\n<!-- chapter -->\n\n## C\n\n# Notlar\n\n<!-- chapter -->\n\nN\n');
  });

  it('sends PDF to a print frame instead of a download', async () => {
    const { names } = await download('pdf');
    expect(names).toEqual([]);
    const frame = document.querySelector('iframe')!;
    expect(frame.srcdoc).toContain('<title>Yeni Kitap</title>');
    frame.remove();
  });
});
