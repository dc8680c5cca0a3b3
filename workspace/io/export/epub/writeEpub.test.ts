// @vitest-environment jsdom
import { strFromU8, unzipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import type { Book } from '../../../model/types';
import { COVER_PNG, sampleBook } from '../sampleBook';
import { bookOf, type Row } from '../testBook';
import { dosStamp, localEntries } from '../zipLayout';
import { writeEpub, type EpubOptions } from './writeEpub';

const TIME = new Date(2024, 4, 17, 13, 45, 30);
const noMedia: EpubOptions = { media: { get: async () => undefined }, now: () => TIME };
const coverOf = (blob: Blob | undefined): EpubOptions => ({ ...noMedia, media: { get: async () => blob } });

async function files(book: Book, options: EpubOptions = noMedia): Promise<Record<string, string>> {
  const entries = unzipSync(await writeEpub(book, options));
  return Object.fromEntries(Object.entries(entries).map(([name, data]) => [name, strFromU8(data)]));
}

const chapters = (all: Record<string, string>) => Object.keys(all).filter((n) => /^OEBPS\/s\d+\.xhtml$/.test(n));

const parseXml = (text: string) => {
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  expect(doc.getElementsByTagName('parsererror')).toHaveLength(0);
  return doc;
};

describe('the EPUB archive layout', () => {
  it('starts with a stored 20-byte mimetype at the fixed offsets, then the entries in order, deflated, stamped, plain', async () => {
    const book = { ...sampleBook(), cover: { id: 'c', name: 'c.png', type: 'image/png', size: 1 } };
    const zip = await writeEpub(book, coverOf(new Blob([COVER_PNG], { type: 'image/png' })));
    expect(strFromU8(zip.subarray(30, 38))).toBe('mimetype');
    expect(strFromU8(zip.subarray(38, 58))).toBe('application/epub+zip');
    const entries = localEntries(zip);
    expect(entries.map((e) => e.name)).toEqual([
      'mimetype',
      'META-INF/container.xml',
      'OEBPS/style.css',
      ...['s001', 's002', 's003', 's004', 's005', 's006'].map((s) => `OEBPS/${s}.xhtml`),
      'OEBPS/cover.png',
      'OEBPS/cover.xhtml',
      'OEBPS/nav.xhtml',
      'OEBPS/content.opf',
    ]);
    expect(entries[0]).toMatchObject({ method: 0, size: 20, compressedSize: 20 });
    for (const entry of entries.slice(1)) expect(entry.method).toBe(8);
    for (const entry of entries) {
      // No data descriptor (bit 3), no extra field, the export time.
      expect(entry.flags & 0x8).toBe(0);
      expect(entry.extraLength).toBe(0);
      expect(entry).toMatchObject(dosStamp(TIME));
    }
  });

  it('writes the container, the package and the navigation documents as laid out', async () => {
    const all = await files(bookOf([['chapter', '# Only']], { title: 'T', author: 'A' }));
    expect(all['META-INF/container.xml']).toBe(
      '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>',
    );
    expect(all['OEBPS/content.opf']).toBe(
      '<?xml version="1.0" encoding="UTF-8"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">' +
        '<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:identifier id="id">urn:uuid:0b6a1f0e-4d3c-4f7e-9a51-2f6c8d1e3b70</dc:identifier>' +
        `<dc:title>T</dc:title><dc:creator>A</dc:creator><dc:language>tr</dc:language><meta property="dcterms:modified">${TIME.toISOString().slice(0, 19)}Z</meta></metadata>` +
        '<manifest><item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/><item id="css" href="style.css" media-type="text/css"/>' +
        '<item id="s1" href="s001.xhtml" media-type="application/xhtml+xml"/></manifest><spine><itemref idref="s1"/></spine></package>',
    );
    expect(all['OEBPS/nav.xhtml']).toBe(
      '<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops" lang="tr" xml:lang="tr" dir="ltr">' +
        '<head><meta charset="utf-8"/><title>T</title><link rel="stylesheet" href="style.css"/></head>' +
        '<body><nav epub:type="toc"><h1>T</h1><ol><li><a href="s001.xhtml">Only</a></li></ol></nav></body></html>',
    );
  });
});

describe('the EPUB documents', () => {
  it('gives each part its own document and closes up the numbering over empty chapters', async () => {
    const rows: Row[] = [
      ['part', 'P1'],
      ['chapter', '# A'],
      ['chapter', '<!-- only a guide -->\n\n'],
      ['chapter', '# B'],
      ['part', ''],
      ['chapter', '# C'],
      ['chapter', '# D'],
    ];
    const all = await files(bookOf(rows, { title: 'Book' }));
    expect(chapters(all)).toEqual(['s001', 's002', 's003', 's004', 's005', 's006'].map((s) => `OEBPS/${s}.xhtml`));
    // A part without a title: an empty heading, the book's title, its number as label.
    expect(all['OEBPS/s004.xhtml']).toContain('<title>Book</title>');
    expect(all['OEBPS/s004.xhtml']).toMatch(/<body><h1\s*\/?>(<\/h1>)?<\/body>/);
    expect(all['OEBPS/nav.xhtml']).toContain('<a href="s004.xhtml">4</a>');
  });

  it.each([
    ['ar', 'ar', 'rtl'],
    ['ota', 'ota-Arab', 'rtl'],
    ['tr', 'tr', 'ltr'],
    ['ku', 'ku-Latn', 'ltr'],
    ['xx', 'tr', 'ltr'],
  ])('a book in %s is written as %s, %s', async (lang, tag, dir) => {
    const all = await files(bookOf([['chapter', '# A']], { lang }));
    for (const name of ['OEBPS/s001.xhtml', 'OEBPS/nav.xhtml']) {
      expect(all[name]).toContain(`lang="${tag}" xml:lang="${tag}" dir="${dir}"`);
    }
    expect(all['OEBPS/content.opf']).toContain(`<dc:language>${tag}</dc:language>`);
    expect(all['OEBPS/content.opf'].includes('<spine page-progression-direction="rtl">')).toBe(dir === 'rtl');
    expect(all['OEBPS/style.css']).not.toContain('direction');
  });

  it('escapes titles and authors everywhere and writes an em dash for a missing author', async () => {
    const all = await files(bookOf([['chapter', ''], ['chapter', 'x']], { title: 'A & <B> "q" \'s' }));
    const escaped = 'A &amp; &lt;B&gt; &quot;q&quot; \'s';
    expect(all['OEBPS/content.opf']).toContain(`<dc:title>${escaped}</dc:title><dc:creator>—</dc:creator>`);
    expect(all['OEBPS/nav.xhtml']).toContain(`<title>${escaped}</title>`);
    expect(all['OEBPS/nav.xhtml']).toContain(`<h1>${escaped}</h1>`);
  });

  it.each([
    ['a hard break', 'one  \ntwo'],
    ['a thematic break', '---'],
    ['a picture kept inside', '![p](data:image/png;base64,iVBORw0KGgo=)'],
    ['tick boxes', '- [ ] a\n- [x] b'],
    ['a no-break space and a named reference', 'a\u00a0b &nbsp; &copy; &eacute;'],
    ['control characters', 'bell\u0007 and \u0001'],
    ['a raw comment holding "--"', '<!-- a -- b'],
    ['attribute names XML cannot hold', '<p data-a×="1" title="t">x</p>'],
    ['math', '$x^2$ and $$\\sqrt{y}$$'],
  ])('parses as XML with %s', async (_name, body) => {
    const all = await files(bookOf([['chapter', body]]));
    for (const name of chapters(all)) parseXml(all[name]);
  });

  it('turns web pictures into links and lists web videos, which keep a link inside their player', async () => {
    const body = '![A pic](https://x.org/p.jpg)\n\n![Pasted](blob:https://x.org/1)\n\n![v](https://x.org/v.webm)\n\n![v](https://x.org/v.webm?x=1)';
    const all = await files(bookOf([['chapter', body]]));
    const chapter = all['OEBPS/s001.xhtml'];
    expect(chapter).toContain('<a href="https://x.org/p.jpg">A pic</a>');
    expect(chapter).toContain('<p>Pasted</p>');
    expect(chapter).toContain('<video controls="" src="https://x.org/v.webm"><a href="https://x.org/v.webm">https://x.org/v.webm</a></video>');
    expect(all['OEBPS/content.opf']).toContain('<item id="s1" href="s001.xhtml" media-type="application/xhtml+xml" properties="remote-resources"/>');
    expect(all['OEBPS/content.opf']).toContain(
      '<item id="r1" href="https://x.org/v.webm" media-type="video/webm"/><item id="r2" href="https://x.org/v.webm?x=1" media-type="video/webm"/>',
    );
  });

  it.each([
    ['math', '$x$', 'mathml'],
    ['raw SVG', '<svg width="10" height="10"><circle r="4" cx="5" cy="5"/></svg>', 'svg'],
    ['both', '$x$ <svg></svg>', 'mathml svg'],
  ])('declares %s in the manifest', async (_name, body, properties) => {
    const all = await files(bookOf([['chapter', body]]));
    expect(all['OEBPS/content.opf']).toContain(`<item id="s1" href="s001.xhtml" media-type="application/xhtml+xml" properties="${properties}"/>`);
    parseXml(all['OEBPS/s001.xhtml']);
  });

  it('writes a title page when the book has no text', async () => {
    const all = await files(bookOf([['chapter', '  ']], { title: 'Empty' }));
    expect(chapters(all)).toEqual(['OEBPS/s001.xhtml']);
    expect(all['OEBPS/s001.xhtml']).toContain('<body><h1>Empty</h1></body>');
  });

  it.each([
    ['ar', 'كتاب بلا عنوان'],
    ['de', 'Unbenanntes Buch'],
    [undefined, 'Adsız kitap'],
  ])('titles an untitled book in its own language (%s), whatever the interface speaks', async (lang, title) => {
    const all = await files(bookOf([['chapter', '# A']], { title: ' ', lang }));
    expect(all['OEBPS/content.opf']).toContain(`<dc:title>${title}</dc:title>`);
    expect(all['OEBPS/nav.xhtml']).toContain(`<h1>${title}</h1>`);
  });
});

describe('the EPUB cover', () => {
  const withCover = (type: string) => bookOf([['chapter', '# A']], { title: 'T&C', cover: { id: 'c', name: 'c', type, size: 1 } });

  it('keeps a PNG as it is and lists it, with the cover page first in the spine', async () => {
    const all = await files(withCover('image/png'), coverOf(new Blob([COVER_PNG], { type: 'image/png' })));
    expect(all['OEBPS/cover.xhtml']).toContain(
      '<body><div style="text-align:center"><img src="cover.png" alt="T&amp;C" style="max-width:100%;height:auto"/></div></body>',
    );
    expect(all['OEBPS/content.opf']).toContain('<meta name="cover" content="cover-image"/>');
    expect(all['OEBPS/content.opf']).toContain('<item id="cover-image" href="cover.png" media-type="image/png" properties="cover-image"/>');
    expect(all['OEBPS/content.opf']).toContain('<spine><itemref idref="cover"/><itemref idref="s1"/></spine>');
  });

  it('draws any other picture again as a JPEG', async () => {
    const toJpeg = async () => new Blob(['jpeg bytes'], { type: 'image/jpeg' });
    const all = await files(withCover('image/webp'), { ...coverOf(new Blob(['webp'], { type: 'image/webp' })), toJpeg });
    expect(all['OEBPS/cover.jpg']).toBe('jpeg bytes');
    expect(all['OEBPS/content.opf']).toContain('href="cover.jpg" media-type="image/jpeg"');
  });

  it('goes by the picture’s own first bytes, not by the type it was stored under', async () => {
    const jpeg = new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 1, 2, 3]);
    const asPng = await files(withCover('image/png'), coverOf(new Blob([jpeg], { type: 'image/png' })));
    expect(asPng['OEBPS/content.opf']).toContain('href="cover.jpg" media-type="image/jpeg"');
    const toJpeg = async () => new Blob(['drawn again'], { type: 'image/jpeg' });
    const lying = await files(withCover('image/jpeg'), { ...coverOf(new Blob(['RIFF....WEBP'], { type: 'image/jpeg' })), toJpeg });
    expect(lying['OEBPS/cover.jpg']).toBe('drawn again');
  });

  it('leaves the cover out when the media store has lost it, and fails when it cannot be decoded', async () => {
    const all = await files(withCover('image/png'));
    expect(Object.keys(all).some((n) => n.includes('cover'))).toBe(false);
    expect(all['OEBPS/content.opf']).not.toContain('cover');
    const toJpeg = async () => Promise.reject(new Error('undecodable'));
    await expect(writeEpub(withCover('image/webp'), { ...coverOf(new Blob(['x'], { type: 'image/webp' })), toJpeg })).rejects.toThrow('undecodable');
  });
});
