// @vitest-environment jsdom
import { strFromU8, unzipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import type { Book } from '../../../model/types';
import { bookOf, type Row } from '../testBook';
import { dosStamp, localEntries } from '../zipLayout';
import { WORD_NS } from './packageParts';
import { writeDocx } from './writeDocx';

const TIME = new Date(2024, 0, 2, 3, 4, 6);

/** Each paragraph as "Style[flags]: runs", runs in ** or * as they were marked. */
function paragraphs(book: Book): string[] {
  const xml = strFromU8(unzipSync(writeDocx(book, TIME))['word/document.xml']);
  const doc = new DOMParser().parseFromString(xml, 'application/xml');
  expect(doc.getElementsByTagName('parsererror')).toHaveLength(0);
  return Array.from(doc.getElementsByTagNameNS(WORD_NS, 'p')).map((p) => {
    const pPr = p.getElementsByTagNameNS(WORD_NS, 'pPr')[0];
    const style = pPr.getElementsByTagNameNS(WORD_NS, 'pStyle')[0]?.getAttribute('w:val') ?? '';
    const flags = Array.from(pPr.children)
      .filter((el) => el.localName !== 'pStyle')
      .map((el) => el.localName + (el.getAttribute('w:val') ?? el.getAttribute('w:left') ?? ''));
    const runs = Array.from(p.getElementsByTagNameNS(WORD_NS, 'r')).map((r) => {
      const marks = Array.from(r.getElementsByTagNameNS(WORD_NS, 'rPr')[0].children).map((el) => el.localName);
      const text = r.getElementsByTagNameNS(WORD_NS, 't')[0].textContent;
      const mark = marks.includes('b') ? '**' : marks.includes('i') ? '*' : '';
      return mark + text + mark + (marks.some((m) => m !== 'b' && m !== 'i') ? `{${marks.filter((m) => m !== 'b' && m !== 'i')}}` : '');
    });
    return `${style}${flags.length ? `[${flags}]` : ''}: ${runs.join('|')}`;
  });
}

const body = (rows: Row[], fields: Partial<Book> = {}) => paragraphs(bookOf(rows, { title: 'T', ...fields })).slice(1);

describe('the Word document body', () => {
  it.each<[string, string, string[]]>([
    ['a heading of level 1 starts a page, levels 2 and 3 do not', '# One\n\n## Two\n\n### Three', ['Heading1[pageBreakBefore]: One', 'Heading2: Two', 'Heading3: Three']],
    ['a level-4 heading stays as typed', '#### Four', [': #### Four']],
    ['a quote of two lines becomes one indented paragraph', '> first\n>second\n> third', ['[ind720]: first second third']],
    ['a list without blank lines is one paragraph showing its bullets', '- a\n- b\n- c', [': - a - b - c']],
    ['a bold word is one bold run; an unclosed "*" stays', 'a **big** b * c', [': a |**big**| b * c']],
    ['triple asterisks give a plain "*", a bold run and a plain "*"', '***x***', [': *|**x**|*']],
    ['italic between single asterisks, underscores as typed', '*it* and _not_', [': *it*| and _not_']],
    ['blank blocks give nothing', '\n\n   \n\n', []],
    ['lines under a heading in the same block follow it as a paragraph', '# Head\nline one\nline two', ['Heading1[pageBreakBefore]: Head', ': line one line two']],
    ['a heading under a heading in the same block is a heading too', '# A\n## B\n> q', ['Heading1[pageBreakBefore]: A', 'Heading2: B', '[ind720]: q']],
    ['the scene break is a centred paragraph of its own', 'a\n\n* * *\n\nb', [': a', '[jccenter]: * * *', ': b']],
    ['text is escaped', 'x & <y> "z"', [': x & <y> "z"']],
    ['characters XML cannot hold are left out', 'bell\u0007 \ufffe', [': bell ']],
  ])('%s', (_name, md, expected) => {
    expect(body([['chapter', md]])).toEqual(expected);
  });

  it('starts with the title and the author, and breaks the page before every part heading', () => {
    const book = bookOf([['part', 'P'], ['chapter', '## Quiet start']], { title: 'A & B', author: 'Me' });
    expect(paragraphs(book)).toEqual(['Title: A & B', ': Me', 'Heading1[pageBreakBefore]: P', 'Heading2: Quiet start']);
  });

  it('writes an empty title as a title paragraph without runs and leaves out a missing author', () => {
    expect(paragraphs(bookOf([], { title: '', author: '' }))).toEqual(['Title: ']);
  });

  it('puts the notes under a page-breaking heading of their own', async () => {
    const { selectScope } = await import('../scope');
    const book = selectScope(bookOf([['chapter', '# C'], ['note', 'n']], { title: 'T' }), 'with', 'Notlar');
    expect(paragraphs(book).slice(2)).toEqual(['Heading1[pageBreakBefore]: Notlar', ': n']);
  });

  it.each([
    ['ar', ['Heading1[pageBreakBefore,bidi]: **H**{bCs,rtl}', '[bidi]: a{rtl}|**b**{bCs,rtl}|*c*{iCs,rtl}']],
    ['tr', ['Heading1[pageBreakBefore]: **H**', ': a|**b**|*c*']],
  ])('marks right-to-left paragraphs and runs in a book in %s only', (lang, expected) => {
    expect(body([['chapter', '# **H**\n\na**b***c*']], { lang })).toEqual(expected);
  });
});

describe('the Word package', () => {
  it('holds its five parts in order, deflated, stamped with the export time, without extras', () => {
    const zip = writeDocx(bookOf([]), TIME);
    const entries = localEntries(zip);
    expect(entries.map((e) => e.name)).toEqual([
      '[Content_Types].xml',
      '_rels/.rels',
      'word/_rels/document.xml.rels',
      'word/styles.xml',
      'word/document.xml',
    ]);
    for (const entry of entries) expect(entry).toMatchObject({ method: 8, extraLength: 0, ...dosStamp(TIME) });
    for (const entry of entries) expect(entry.flags & 0x8).toBe(0);
    const parts = unzipSync(zip);
    for (const [name, data] of Object.entries(parts)) {
      const text = strFromU8(data);
      expect(text.startsWith('<?xml version="1.0" encoding="UTF-8"?><'), name).toBe(true);
      expect(text, name).not.toMatch(/>\s+</);
    }
    expect(strFromU8(parts['word/document.xml'])).toMatch(
      /<w:sectPr><w:pgSz w:w="11906" w:h="16838"\/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"\/><\/w:sectPr><\/w:body><\/w:document>$/,
    );
    expect(strFromU8(parts['word/styles.xml'])).toContain(
      '<w:style w:type="paragraph" w:styleId="Heading2"><w:name w:val="heading 2"/><w:basedOn w:val="Normal"/><w:next w:val="Normal"/><w:rPr><w:b/><w:sz w:val="30"/></w:rPr></w:style>',
    );
  });
});
