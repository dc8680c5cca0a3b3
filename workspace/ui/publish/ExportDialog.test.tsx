// @vitest-environment jsdom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { bookOf, type Row } from '../../io/export/testBook';
import type { Book } from '../../model/types';
import { ExportDialog, type RunExport } from './ExportDialog';
import { PublishTab } from './PublishTab';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | undefined;
afterEach(() => {
  act(() => root?.unmount());
  document.body.innerHTML = '';
});

function show(book: Book, lang: string, run: RunExport) {
  const host = document.body.appendChild(document.createElement('div'));
  root = createRoot(host);
  act(() => root!.render(<PublishTab book={book} lang={lang} run={run} site="https://site.test" codeHost="https://code.test" />));
  return host;
}

/** An export that ends only when the test says so. */
function controlled() {
  const calls: Parameters<RunExport>[] = [];
  let settle: { resolve(): void; reject(e: Error): void } | undefined;
  const run: RunExport = (...args) => {
    calls.push(args);
    return new Promise<void>((resolve, reject) => (settle = { resolve, reject }));
  };
  return { run, calls, end: (error?: Error) => act(async () => (error ? settle!.reject(error) : settle!.resolve())) };
}

const buttons = (host: HTMLElement) => Array.from(host.querySelectorAll<HTMLButtonElement>('[data-format]'));
const withNotes: Row[] = [['chapter', '# C'], ['note', 'N']];

describe('the export dialog', () => {
  it('offers the five formats in order and no scope choice for a book without notes', async () => {
    const { run, calls, end } = controlled();
    const host = show(bookOf([['chapter', '# C'], ['note', 'gone', 'trashed']]), 'en', run);
    expect(buttons(host).map((b) => b.textContent)).toEqual(['Download Word', 'Download Word — manuscript format', 'Download ePub', 'Save as PDF', 'Download Markdown']);
    expect(host.querySelector('[role="radiogroup"]')).toBeNull();
    act(() => buttons(host)[1].click());
    expect(calls[0].slice(1)).toEqual(['docx-manuscript', 'book', 'Notes']);
    await end();
  });

  it('chooses among three scopes when the book has notes, starting with the book', async () => {
    const { run, calls, end } = controlled();
    const host = show(bookOf(withNotes), 'tr', run);
    const group = host.querySelector('[role="radiogroup"]')!;
    expect(group.getAttribute('aria-label')).toBe('Notlar');
    const scopes = Array.from(group.querySelectorAll<HTMLButtonElement>('[role="radio"]'));
    expect(scopes.map((b) => [b.textContent, b.getAttribute('aria-checked'), b.className])).toEqual([
      ['Yalnız kitap', 'true', 'on'],
      ['Kitap ve notlar', 'false', ''],
      ['Yalnız notlar', 'false', ''],
    ]);
    act(() => scopes[2].click());
    expect(scopes[2].getAttribute('aria-checked')).toBe('true');
    act(() => buttons(host)[4].click());
    expect(calls[0].slice(1)).toEqual(['md', 'notes', 'Notlar']);
    await end();
  });

  it('keeps all the buttons disabled while one export runs, and shows the alert after a failure', async () => {
    const { run, calls, end } = controlled();
    const host = show(bookOf(withNotes), 'en', run);
    act(() => {
      buttons(host)[0].click();
      buttons(host)[2].click();
    });
    expect(buttons(host).every((b) => b.disabled)).toBe(true);
    act(() => buttons(host)[3].click());
    expect(calls).toHaveLength(1);
    await end(new Error('cover cannot be decoded'));
    expect(buttons(host).some((b) => b.disabled)).toBe(false);
    expect(host.querySelector('[role="alert"]')?.textContent).toBe('The file could not be prepared. Please try again; your draft is safe.');
    act(() => buttons(host)[1].click());
    expect(host.querySelector('[role="alert"]')).toBeNull();
    await end();
  });

  it.each([
    ['tr', 'https://site.test/tr/yayimla/', 'Yayın kurulu'],
    ['ku', 'https://site.test/tr/yayimla/', 'Yayın kurulu'],
    ['ota', 'https://site.test/tr/yayimla/', 'Yayın kurulu'],
    ['de', 'https://site.test/publish/', 'Editorial board'],
    ['ar', 'https://site.test/publish/', 'Editorial board'],
  ])('in %s links the guide at %s and shows the board guide headed %s', (lang, guide, board) => {
    const host = show(bookOf([]), lang, controlled().run);
    const links = Array.from(host.querySelectorAll('a'));
    expect(links.map((a) => [a.href, a.target, a.rel])).toEqual([
      [guide, '_blank', 'noopener noreferrer'],
      ['https://code.test/tomewright/plugin', '_blank', 'noopener noreferrer'],
    ]);
    expect(host.querySelector('.board-guide h3')?.textContent).toBe(board);
    expect(host.querySelectorAll('.board-guide li')).toHaveLength(3);
  });

  it('loads the export code at the first export and downloads the file', async () => {
    const blobs: Blob[] = [];
    Object.assign(URL, { createObjectURL: (blob: Blob) => `blob:${blobs.push(blob)}`, revokeObjectURL: () => undefined });
    const host = document.body.appendChild(document.createElement('div'));
    root = createRoot(host);
    act(() => root!.render(<ExportDialog book={bookOf([['chapter', '# C']], { title: 'T' })} lang="en" media={{ get: async () => undefined }} />));
    await act(async () => buttons(host)[4].click());
    await expect.poll(() => blobs.length).toBe(1);
    expect(await blobs[0].text()).toBe('# T\n\n# C\n');
    expect(host.querySelector('[role="alert"]')).toBeNull();
  });
});
