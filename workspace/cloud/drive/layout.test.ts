import { describe, expect, it } from 'vitest';
import type { Book, BookItem } from '../../model/types';
import { bookDocument, readDocument, writeDocument } from './bookDocument';
import { contentHash } from './contentHash';
import { bookFolderName, chapterFileName, isHeadingsOnly, narrationFileName, positionsOf, sanitizeFileName } from './driveNames';

/** cyrb53 written again from its definition with exact integers, to check the fast form against. */
function referenceHash(text: string): string {
  const M = 2n ** 32n;
  const mul = (a: bigint, b: bigint) => (a * b) % M;
  let h1 = 0xdeadbeefn;
  let h2 = 0x41c6ce57n;
  for (let i = 0; i < text.length; i++) {
    const c = BigInt(text.charCodeAt(i));
    h1 = mul(h1 ^ c, 0x9e3779b1n);
    h2 = mul(h2 ^ c, 0x5f356495n);
  }
  h1 = mul(h1 ^ (h1 >> 16n), 0x85ebca6bn) ^ mul(h2 ^ (h2 >> 13n), 0xc2b2ae35n);
  h2 = mul(h2 ^ (h2 >> 16n), 0x85ebca6bn) ^ mul(h1 ^ (h1 >> 13n), 0xc2b2ae35n);
  const value = (h2 & 0x1fffffn) * M + h1;
  return `${text.length}:${value.toString(36)}`;
}

const item = (over: Partial<BookItem>): BookItem => ({ id: 'i', kind: 'chapter', title: '', body: '', updated: 0, ...over });

describe('content hash', () => {
  it('gives the published values for the empty text and "abc"', () => {
    expect(contentHash('')).toBe('0:wvjl67o803');
    expect(contentHash('abc')).toBe('3:1dtlchkfkb1');
  });

  it('agrees with an exact-integer reference over code units, astral characters counting two', () => {
    const texts = ['ğ', '😀', '# Birinci bölüm\n\nYazmaya başla.', 'x'.repeat(5000), '\u0000\uffff', 'کتاب'];
    for (const t of texts) expect(contentHash(t)).toBe(referenceHash(t));
    expect(contentHash('ğ').startsWith('1:')).toBe(true);
    expect(contentHash('😀').startsWith('2:')).toBe(true);
  });
});

describe('names', () => {
  it.each([
    ['a/b:c', 'a b c'],
    ['  two   spaces ', 'two spaces'],
    ['a\\b*c?d"e<f>g|h\ti\u0001j', 'a b c d e f g h i j'],
    ['x'.repeat(70), 'x'.repeat(60)],
  ])('sanitises %j to %j', (input, output) => {
    expect(sanitizeFileName(input)).toBe(output);
  });

  it.each([
    ['# The Road\n\nText', '', '03', '03-The Road.md'],
    ['# The Road\n\nText', '__conflict__', '04', '04-The Road (çakışan kopya).md'],
    ['## \n\n', '', '07', '07-bolum.md'],
    ['', '', '12', '12-bolum.md'],
    ['# A/B: C?\n', '', '104', '104-A B C.md'],
  ])('names a chapter whose body is %j', (body, title, position, name) => {
    expect(chapterFileName(item({ body, title }), position)).toBe(name);
  });

  it('numbers every chapter-kind item, notes included, parts skipped, the trashed ones after the live ones', () => {
    const book = {
      items: [item({ id: 'p', kind: 'part' }), item({ id: 'a' }), item({ id: 'n', title: '__note__' }), item({ id: 't', trashed: 5 }), item({ id: 's', level: 2 })],
    } as Book;
    expect([...positionsOf(book)]).toEqual([['a', '01'], ['n', '02'], ['s', '03'], ['t', '04']]);
  });

  it.each([
    ['Okuma 1.mp3', '02', '02-Okuma 1.mp3'],
    ['kayıt', '03', '03-kayıt'],
    ['a:b.tar.gz', '10', '10-a b.tar.gz'],
  ])('names the narration %j', (name, position, expected) => {
    expect(narrationFileName({ name }, position)).toBe(expected);
  });

  it('names a book folder after its title, "Kitap" when nothing is left', () => {
    expect(bookFolderName({ title: 'Yol / Road' })).toBe('Yol Road');
    expect(bookFolderName({ title: ' ::: ' })).toBe('Kitap');
  });

  it.each([
    ['', true],
    ['# Chapter one\n\n', true],
    ['  ###### Deep\n\n## Two\n', true],
    ['# \n\n', false],
    ['# Chapter one\n\nText', false],
    ['####### Seven\n', false],
  ])('headings-only %j is %s', (text, expected) => {
    expect(isHeadingsOnly(text)).toBe(expected);
  });
});

describe('book document', () => {
  const book: Book = {
    id: 'b1',
    title: 'Yol',
    author: 'Ada',
    created: 1,
    activeId: 'c1',
    items: [
      item({ id: 'p1', kind: 'part', title: '' }),
      item({ id: 'c1', title: '__note__', body: 'secret' }),
      item({ id: 's1', level: 2, trashed: 99 }),
    ],
  };

  it('has only the members a plain book sets, in order; chapters carry no title but the note or plan marker', () => {
    const doc = bookDocument(book);
    expect(Object.keys(doc)).toEqual(['format', 'v', 'id', 'title', 'author', 'items']);
    expect(doc.items).toEqual([
      { id: 'p1', kind: 'part', title: '' },
      { id: 'c1', kind: 'chapter', title: '__note__' },
      { id: 's1', kind: 'chapter', level: 2, trashed: 99 },
    ]);
    const marked = (title: string) => bookDocument({ ...book, items: [item({ id: 'c', title })] }).items[0];
    expect([marked(''), marked('__plan__'), marked('__conflict__')]).toEqual([
      { id: 'c', kind: 'chapter' },
      { id: 'c', kind: 'chapter', title: '__plan__' },
      { id: 'c', kind: 'chapter' },
    ]);
  });

  it('carries chapter targets, and says in the file that an entry without one has none', () => {
    const withTarget = { ...book, items: [item({ id: 'c', target: 3000 }), item({ id: 'd' })] };
    expect(bookDocument(withTarget).items[0]).toEqual({ id: 'c', kind: 'chapter', target: 3000 });
    expect(bookDocument(withTarget)).not.toHaveProperty('chapterTargets');
    expect(readDocument(writeDocument(bookDocument(withTarget, true), 'file'))).toMatchObject({ chapterTargets: true, items: [{ target: 3000 }, { id: 'd' }] });
    // Anything but a whole number of words in bounds, or on a part, is no target.
    const entry = (value: unknown, kind = 'chapter') => readDocument(JSON.stringify({ format: 'tomewright-book', items: [{ id: 'c', kind, target: value }] }))!.items[0];
    for (const bad of [0, -5, 2.5, '3000', 1e9, null]) expect(entry(bad)).not.toHaveProperty('target');
    expect(entry(3000, 'part')).not.toHaveProperty('target');
    expect(entry(1_000_000).target).toBe(1_000_000);
  });

  it('writes the optional members before the items, compactly or indented by two spaces', () => {
    const doc = bookDocument({ ...book, genre: 'hikaye', lang: 'tr', trashed: 7, items: [] });
    expect(writeDocument(doc, 'compact')).toBe('{"format":"tomewright-book","v":1,"id":"b1","title":"Yol","author":"Ada","genre":"hikaye","lang":"tr","trashed":7,"items":[]}');
    expect(writeDocument(bookDocument({ ...book, items: [item({ id: 'ç' })] }), 'file')).toBe(
      '{\n  "format": "tomewright-book",\n  "v": 1,\n  "id": "b1",\n  "title": "Yol",\n  "author": "Ada",\n  "items": [\n    {\n      "id": "ç",\n      "kind": "chapter"\n    }\n  ]\n}',
    );
  });

  it('leaves contact lines out of the hash while a book has none, and always writes them into the file', () => {
    expect(bookDocument(book)).not.toHaveProperty('contact');
    expect(bookDocument(book, true).contact).toBe('');
    expect(bookDocument({ ...book, contact: 'Quay Street' }).contact).toBe('Quay Street');
    expect(readDocument(writeDocument(bookDocument(book, true), 'file'))?.contact).toBe('');
    expect(readDocument(`{"format":"tomewright-book","items":[],"contact":"${'x'.repeat(600)}"}`)?.contact).toHaveLength(500);
  });

  it('reads back what it writes, in both forms', () => {
    const doc = bookDocument({ ...book, genre: 'roman' });
    expect(readDocument(writeDocument(doc, 'file'))).toEqual(doc);
    expect(readDocument(writeDocument(doc, 'compact'))).toEqual(doc);
  });

  it.each([
    ['not json', '{'],
    ['another format', '{"format":"x","items":[]}'],
    ['no items list', '{"format":"tomewright-book","items":{}}'],
    ['a list', '[]'],
    ['null', 'null'],
  ])('reads %s as nothing', (_name, text) => {
    expect(readDocument(text)).toBeNull();
  });

  it('keeps what it can use from a hand-edited document and drops the rest', () => {
    const doc = readDocument('{"format":"tomewright-book","items":[{"id":"a","kind":"part","title":5},{"kind":"chapter"},"x",{"id":"b","kind":"verse"},{"id":"c","kind":"chapter","level":"2"}],"title":3,"extra":1}');
    expect(doc?.items).toEqual([{ id: 'a', kind: 'part' }, { id: 'c', kind: 'chapter' }]);
    expect(doc?.title).toBe('');
    expect(doc && 'author' in doc).toBe(false);
  });
});
