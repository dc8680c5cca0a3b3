// @vitest-environment jsdom
import { strToU8 } from 'fflate';
import { describe, expect, it } from 'vitest';
import { defaultWorkspace } from '../../model/defaults';
import { newItem, stripGuides } from '../../model/helpers';
import { newBook } from '../../model/operations';
import { loadTemplateTexts } from '../../model/templates';
import type { Book, BookItem } from '../../model/types';
import { markdownOutput } from '../export/markdownOutput';
import { selectScope } from '../export/scope';
import { importedBook } from './importedBook';
import { importFile } from './importFile';

const fileOf = (name: string, text: string) => {
  const bytes = strToU8(text);
  return { name, size: bytes.byteLength, arrayBuffer: async () => bytes.slice().buffer };
};

/** What a reader finds of an outline: each item's role, a part's name and the text without guides. */
const shape = (book: Book) =>
  book.items
    .filter((i) => i.trashed === undefined && i.title !== '__note__' && i.title !== '__plan__')
    .map((i) => [i.kind === 'part' ? 'part' : i.level === 2 ? 'scene' : 'chapter', i.kind === 'part' ? i.title : stripGuides(i.body).trim()]);

async function roundTrip(book: Book): Promise<Book> {
  const result = await importFile(fileOf('export.md', markdownOutput(selectScope(book, 'book'))));
  return importedBook(defaultWorkspace(), result);
}

describe('a Markdown export read back', () => {
  it('gives the same title, author, language, parts, chapters, scenes and text for a template book', async () => {
    const ws = defaultWorkspace({ ...defaultWorkspace().settings, lang: 'en' });
    await loadTemplateTexts('en');
    const made = newBook(ws, 'roman-uc-perde', 1);
    // Write into some scenes and chapters; leave others as the template made them.
    let written = 0;
    const items: BookItem[] = made.items.map((item) => {
      if (item.level === 2 && written++ % 2 === 0) return { ...item, body: `## A scene ${written}\n\nShe ran. Then $E = mc^2$ held.\n\n$$ \\int_0^1 x\\,dx $$` };
      if (item.kind === 'chapter' && item.level === undefined && item.title === '' && written === 3) return { ...item, body: `${item.body}Prose of the chapter itself.\n\n### A small heading\n\n* * * and more` };
      return item;
    });
    items.push(newItem('chapter', '__note__', '# A note\n\nNot exported.', 1));
    const book: Book = { ...made, title: 'Saltmarsh Lane: “Book” one', author: 'Ada Byron', lang: 'en', items };
    expect(items.some((i) => i.kind === 'part')).toBe(true);

    const back = await roundTrip(book);
    expect(back.title).toBe(book.title);
    expect(back.author).toBe('Ada Byron');
    expect(back.lang).toBe('en');
    expect(shape(back)).toEqual(shape(book));
  });

  it('keeps a book without parts at one heading level, and scenes of a bare chapter without a break', async () => {
    const ws = defaultWorkspace();
    const item = (body: string, level?: 2): BookItem => ({ ...newItem('chapter', '', body, 1), ...(level ? { level } : {}) });
    const book: Book = { ...newBook(ws, undefined, 1), title: 'T', items: [item('# One\n\n<!-- guide -->\n'), item('', 2), item('Scene text.', 2), item('Untitled start.')] };
    const md = markdownOutput(book);
    expect(md).not.toContain('* * *');
    expect(md.startsWith('---\ntitle: "T"\n')).toBe(true);
    expect(shape(await roundTrip(book))).toEqual(shape(book));
  });

  it('reads Markdown from elsewhere as before, front matter and all', async () => {
    const result = await importFile(fileOf('draft.md', '---\ntitle: "Other"\n---\n\n# One\n\nText.\n'));
    expect(result.title).toBe('draft');
    expect(result.outline).toBeUndefined();
    expect(result.chunks).toEqual(['---\ntitle: "Other"\n---\n\n', '# One\n\nText.\n']);
  });
});
