// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { strToU8, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { splitChapters } from './chunks';
import { importFile, type ChosenFile } from './importFile';
import { ImportError, MAX_DOCUMENT_BYTES, MAX_FILE_BYTES, type ImportErrorCode } from './limits';
import { readDocx } from './readDocx';

const fixture = (name: string) => new Uint8Array(readFileSync(join(__dirname, 'fixtures', name)));

function fileOf(name: string, content: Uint8Array | string, size?: number): ChosenFile {
  const bytes = typeof content === 'string' ? strToU8(content) : content;
  return { name, size: size ?? bytes.byteLength, arrayBuffer: async () => bytes.slice().buffer };
}

/** A Word archive holding just the given main part. */
function docx(documentXml: string | Uint8Array, level: 0 | 6 = 6): Uint8Array {
  const part = typeof documentXml === 'string' ? strToU8(documentXml) : documentXml;
  return zipSync({ '[Content_Types].xml': strToU8('<Types/>'), 'word/document.xml': [part, { level }] });
}

const W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"';
const para = (text: string, style?: string) =>
  `<w:p>${style ? `<w:pPr><w:pStyle w:val="${style}"/></w:pPr>` : ''}<w:r><w:t>${text}</w:t></w:r></w:p>`;
const documentOf = (body: string) => `<?xml version="1.0" encoding="UTF-8"?><w:document ${W}><w:body>${body}</w:body></w:document>`;

/** Rewrites the uncompressed size that the central directory states for every entry. */
function claimSize(zip: Uint8Array, size: number): Uint8Array {
  const out = zip.slice();
  const view = new DataView(out.buffer);
  for (let at = 0; at + 4 <= out.length; at++) {
    if (view.getUint32(at, true) === 0x02014b50) view.setUint32(at + 24, size, true);
  }
  return out;
}

async function failure(file: ChosenFile): Promise<ImportErrorCode | undefined> {
  try {
    await importFile(file);
    return undefined;
  } catch (error) {
    if (error instanceof ImportError) return error.code;
    throw error;
  }
}

describe('cutting a manuscript into chapters', () => {
  it.each([
    ['no heading keeps one chapter', 'Just text.\nMore.\n', ['Just text.\nMore.\n']],
    ['an opening paragraph is a chapter of its own', 'Intro\n\n# One\nx\n', ['Intro\n\n', '# One\nx\n']],
    ['level two cuts, level three does not', '# A\n### a.1\n## B\nb\n', ['# A\n### a.1\n', '## B\nb\n']],
    ['a heading needs words after the marks', '# A\n#\n##   \n#x\n', ['# A\n#\n##   \n#x\n']],
    ['whitespace-only chunks are dropped', '\n \n# A\n', ['# A\n']],
    ['a heading on the last line without a line feed', 'a\n# B', ['a\n', '# B']],
  ])('%s', (_name, text, chunks) => {
    expect(splitChapters(text)).toEqual(chunks);
  });
});

describe('importing a text file', () => {
  it('titles the book by the name without its last extension and keeps line feeds only', async () => {
    const result = await importFile(fileOf('draft.v2.MD', '\ufeffOpening\r\n# One\r\nText\rmore\n'));
    expect(result).toEqual({ title: 'draft.v2', chunks: ['Opening\n', '# One\nText\nmore\n'] });
  });

  it('reads a file of exactly the size limit and refuses one byte more', async () => {
    const atLimit = new Uint8Array(MAX_FILE_BYTES).fill(0x61);
    expect((await importFile(fileOf('big.txt', atLimit))).chunks[0]).toHaveLength(MAX_FILE_BYTES);
    expect(await failure(fileOf('big.txt', new Uint8Array(MAX_FILE_BYTES + 1).fill(0x61)))).toBe('file_limit');
    // A size reported smaller than what is then read is not trusted either.
    expect(await failure(fileOf('big.txt', new Uint8Array(MAX_FILE_BYTES + 1), 10))).toBe('file_limit');
  });

  it.each([
    ['notes.markdown', 'unsupported_format'],
    ['README', 'unsupported_format'],
    ['story.pdf', 'unsupported_format'],
    ['blank.md', 'empty_document'],
  ] as const)('refuses %s with %s', async (name, code) => {
    expect(await failure(fileOf(name, ' \n\t\r\n'))).toBe(code);
  });

  it('turns invalid UTF-8 into replacement characters', async () => {
    const result = await importFile(fileOf('odd.txt', new Uint8Array([0x61, 0xff, 0xfe, 0x62])));
    expect(result.chunks).toEqual(['a\ufffd\ufffdb']);
  });
});

describe('reading a Word file', () => {
  it('reads a pandoc document: headings 1 to 3 become chapters, table cells paragraphs, localised styles plain text', async () => {
    const result = await importFile(fileOf('pandoc-headings.docx', fixture('pandoc-headings.docx')));
    expect(result.title).toBe('pandoc-headings');
    expect(result.chunks).toEqual([
      'A paragraph before any heading.\n\n',
      '# The first chapter\n\nPlain text with bold and italic runs.\n\n',
      '# A second-level heading\n\nText under level two.\n\n',
      '# A third-level heading\n\nText under level three.\n\nName\n\nRole\n\nAda\n\nHero\n\nBen\n\nFoe\n\nYerel başlık\n\nClosing line.',
    ]);
  });

  it('reads a LibreOffice document: tabs and breaks, tracked changes, a text box once, a localised heading style', () => {
    expect(readDocx(fixture('libreoffice-writer.docx')).split('\n\n')).toEqual([
      '# Birinci Bölüm',
      'The opening line.\tAfter a tab.\nAfter a break.',
      'Kept text and added words.',
      'Anchor of the box.',
      'Inside the text box.',
      '# A third-level heading',
      'Under level three.',
      'Cell one',
      'Cell two',
      'Yerel başlık',
      'The end.',
    ]);
  });

  it.each([
    // LibreOffice writes the tab stops of a paragraph into its properties as "tab" elements.
    ['tab stops are no tab characters', 'tab-stops.docx', ['# Chapter One', 'She said nothing.', 'Name\tRole']],
    // A tracked change keeps the style the paragraph had before; it is history, not the style.
    ['a tracked style change keeps the current style', 'format-change.docx', ['# Chapter One', 'She said nothing.']],
  ])('takes text only from runs and the style only from the paragraph: %s', (_name, file, paragraphs) => {
    expect(readDocx(fixture(file)).split('\n\n')).toEqual(paragraphs);
  });

  it('finds the style in the WordprocessingML namespace under any prefix, else under "w:val"', () => {
    const ns = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';
    const other = `<a:document xmlns:a="${ns}"><a:p><a:pPr><a:pStyle a:val="HEADING6"/></a:pPr><a:r><a:t>One</a:t></a:r></a:p></a:document>`;
    expect(readDocx(docx(other))).toBe('# One');
    const foreign = `<x:document xmlns:x="urn:x" xmlns:w="urn:y"><x:p><x:pPr><x:pStyle w:val="heading2"/></x:pPr><x:r><x:t>Two</x:t></x:r></x:p></x:document>`;
    expect(readDocx(docx(foreign))).toBe('# Two');
    expect(readDocx(docx(documentOf(para('Three', 'Heading7'))))).toBe('Three');
  });

  const bomb = claimSize(docx(new Uint8Array(MAX_DOCUMENT_BYTES + 1024)), 1000);
  const damaged = fixture('pandoc-headings.docx').slice(0, 4000);
  const corrupted = (() => {
    const zip = docx(documentOf(para('Some words to compress in the archive')));
    const copy = zip.slice();
    copy[60] ^= 0xff;
    return copy;
  })();

  it.each([
    ['a document type declaration', docx(`<?xml version="1.0"?><!DOCTYPE d [<!ENTITY x SYSTEM "file:///etc/passwd">]>${documentOf(para('&x;'))}`), 'invalid_document'],
    ['an entity declaration in lower case', docx(`<!entity x "y">${documentOf('')}`), 'invalid_document'],
    ['XML that is not well-formed', docx('<w:document><w:p>'), 'invalid_document'],
    ['a main part above 5 MiB', docx(new Uint8Array(MAX_DOCUMENT_BYTES + 1)), 'document_limit'],
    ['a directory that understates a huge main part', bomb, 'document_limit'],
    ['a stored main part above 5 MiB', docx(new Uint8Array(MAX_DOCUMENT_BYTES + 1), 0), 'document_limit'],
    ['no main part', zipSync({ 'word/other.xml': strToU8('<a/>') }), 'document_limit'],
    ['a truncated archive', damaged, 'damaged_archive'],
    ['corrupted compressed data', corrupted, 'damaged_archive'],
    ['bytes that are no archive', strToU8('PK not really a zip file at all, just text'), 'damaged_archive'],
    ['only empty paragraphs', docx(documentOf(para('') + '<w:p/>' + para('  '))), 'empty_document'],
  ] as const)('refuses %s', async (_name, bytes, code) => {
    expect(await failure(fileOf('book.docx', bytes))).toBe(code);
  });

  it('stops inflating a bomb as soon as its output passes the limit', () => {
    // About 6.5 MB on disk that would inflate to 1 GiB; the directory claims 100 bytes.
    const bomb = claimSize(storedAsDeflate(zeroBomb(1 << 30)), 100);
    expect(bomb.byteLength).toBeLessThan(MAX_FILE_BYTES);
    const before = process.memoryUsage().arrayBuffers;
    expect(() => readDocx(bomb)).toThrow(expect.objectContaining({ code: 'document_limit' }));
    expect(process.memoryUsage().arrayBuffers - before).toBeLessThan(256 * 1024 * 1024);
  });
});

/** A raw deflate stream of `size` zero bytes: one literal, then <length 258, distance 1> pairs, fixed codes. */
function zeroBomb(size: number): Uint8Array {
  const pairs = Math.floor((size - 1) / 258);
  const out = new Uint8Array(Math.ceil((3 + 8 + pairs * 13 + 7) / 8) + 1);
  let bit = 0;
  const write = (value: number, length: number) => {
    for (let i = 0; i < length; i++, bit++) if ((value >> i) & 1) out[bit >> 3] |= 1 << (bit & 7);
  };
  write(0b011, 3); // last block, fixed Huffman codes
  write(0x0c, 8); // literal 0 (code 00110000, written from its high bit)
  for (let i = 0; i < pairs; i++) write(0xa3, 13); // length 258 (code 11000101), distance 1 (00000)
  write(0, 7); // end of block
  return out;
}

/** Wraps raw deflate data as an archive entry by storing it and relabelling the method. */
function storedAsDeflate(raw: Uint8Array): Uint8Array {
  const zip = zipSync({ 'word/document.xml': [raw, { level: 0 }] });
  const view = new DataView(zip.buffer);
  for (let at = 0; at + 4 <= zip.length; at++) {
    const signature = view.getUint32(at, true);
    if (signature === 0x04034b50) view.setUint16(at + 8, 8, true);
    if (signature === 0x02014b50) view.setUint16(at + 10, 8, true);
  }
  return zip;
}
