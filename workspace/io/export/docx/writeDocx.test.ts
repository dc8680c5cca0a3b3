// @vitest-environment jsdom
import { strFromU8, strToU8, unzipSync, zipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import type { Book } from '../../../model/types';
import { hostileBook } from '../hostileBook';
import { HILLS_PNG, manuscriptBook } from '../manuscriptBook';
import { sampleBook } from '../sampleBook';
import { bookOf, type Row } from '../testBook';
import { dosStamp, localEntries } from '../zipLayout';
import { checkDocxPackage } from './packageCheck';
import { WORD_NS } from './packageParts';
import { writeDocx, type DocxOptions } from './writeDocx';

const TIME = new Date(2024, 0, 2, 3, 4, 6);
const offline: DocxOptions['pictures'] = {
  fetch: async () => {
    throw new TypeError('offline');
  },
};

async function parts(book: Book, options: DocxOptions = {}): Promise<Record<string, string>> {
  const files = unzipSync(await writeDocx(book, { now: TIME, pictures: offline, ...options }));
  return Object.fromEntries(Object.entries(files).map(([name, data]) => [name, name.startsWith('word/media/') ? '' : strFromU8(data)]));
}

const xml = (text: string) => {
  const doc = new DOMParser().parseFromString(text, 'application/xml');
  expect(doc.getElementsByTagName('parsererror')).toHaveLength(0);
  return doc;
};

/** A run as text: bold in **, italic in *, code in `, a link in <>, other properties in {}. */
function runText(r: Element): string {
  const rPr = r.getElementsByTagNameNS(WORD_NS, 'rPr')[0];
  const marks = rPr ? Array.from(rPr.children).map((el) => (el.localName === 'rStyle' ? el.getAttribute('w:val')! : el.localName)) : [];
  if (r.getElementsByTagNameNS(WORD_NS, 'footnoteReference')[0]) return `[^${r.getElementsByTagNameNS(WORD_NS, 'footnoteReference')[0].getAttribute('w:id')}]`;
  if (r.getElementsByTagNameNS(WORD_NS, 'footnoteRef')[0]) return '[ref]';
  if (r.getElementsByTagNameNS(WORD_NS, 'br')[0]) return '\\n';
  const drawing = r.getElementsByTagNameNS(WORD_NS, 'drawing')[0];
  if (drawing) return `[picture ${drawing.getElementsByTagName('wp:docPr')[0].getAttribute('descr')}]`;
  let text = Array.from(r.getElementsByTagNameNS(WORD_NS, 't'), (t) => t.textContent).join('');
  if (marks.includes('b')) text = `**${text}**`;
  if (marks.includes('i')) text = `*${text}*`;
  if (marks.includes('VerbatimChar')) text = `\`${text}\``;
  if (marks.includes('Hyperlink')) text = `<${text}>`;
  const other = marks.filter((m) => !['b', 'i', 'VerbatimChar', 'Hyperlink'].includes(m));
  return text + (other.length ? `{${other}}` : '');
}

/** Each paragraph as "Style[flags]: runs|…"; equations as {math}. */
function summary(doc: Document): string[] {
  return Array.from(doc.getElementsByTagNameNS(WORD_NS, 'p')).map((p) => {
    const pPr = p.getElementsByTagNameNS(WORD_NS, 'pPr')[0];
    const style = pPr?.getElementsByTagNameNS(WORD_NS, 'pStyle')[0]?.getAttribute('w:val') ?? '';
    const flags = Array.from(pPr?.children ?? [])
      .filter((el) => el.localName !== 'pStyle')
      .map((el) =>
        el.localName === 'numPr'
          ? `num${el.getElementsByTagNameNS(WORD_NS, 'numId')[0].getAttribute('w:val')}.${el.getElementsByTagNameNS(WORD_NS, 'ilvl')[0].getAttribute('w:val')}`
          : el.localName + (el.getAttribute('w:val') ?? el.getAttribute('w:left') ?? ''),
      );
    const content = Array.from(p.children)
      .filter((el) => el.localName !== 'pPr')
      .map((el) => {
        if (el.localName === 'r') return runText(el);
        if (el.localName === 'hyperlink') return Array.from(el.children, runText).join('');
        return el.localName === 'oMathPara' ? '{display math}' : el.localName === 'oMath' ? '{math}' : `{${el.localName}}`;
      });
    return `${style}${flags.length ? `[${flags}]` : ''}: ${content.join('|')}`;
  });
}

async function body(rows: Row[], fields: Partial<Book> = {}, options: DocxOptions = {}): Promise<string[]> {
  const files = await parts(bookOf(rows, { title: 'T', ...fields }), options);
  return summary(xml(files['word/document.xml'])).slice(1);
}

describe('the Word document body', () => {
  it.each<[string, string, string[]]>([
    ['a chapter starts a page; headings of every level keep their level', '# One\n\n## Two\n\n### Three\n\n#### Four', ['Heading1[pageBreakBefore]: One', 'Heading2: Two', 'Heading3: Three', 'Heading4: Four']],
    ['the first paragraph after a heading or a break has no indent, later ones do', '# H\n\na\n\nb\n\n***\n\nc', ['Heading1[pageBreakBefore]: H', 'FirstParagraph: a', ': b', 'SceneBreak: * * *', 'FirstParagraph: c']],
    ['a quote of two lines is one Block Text paragraph', 'x\n\n> first\n>second\n> third', ['FirstParagraph[pageBreakBefore]: x', 'BlockText: first second third']],
    ['a nested bullet list goes one level down', '- a\n- b\n  - c\n\n  more of b', ['ListParagraph[pageBreakBefore,num1.0]: a', 'ListParagraph[num1.0]: b', 'ListParagraph[num1.1]: c', 'ListParagraph[ind720]: more of b']],
    ['each ordered list has numbering of its own', '1. a\n2. b\n\ntext\n\n1. c', ['ListParagraph[pageBreakBefore,num1.0]: a', 'ListParagraph[num1.0]: b', ': text', 'ListParagraph[num2.0]: c']],
    ['task items show their boxes', '- [ ] open\n- [x] done', ['ListParagraph[pageBreakBefore,num1.0]: ☐ |open', 'ListParagraph[num1.0]: ☒ |done']],
    ['bold, italic, code, struck and linked text', 'a **b** *c* `d $x$` ~~e~~ [f](https://example.org) <https://g.example> www.h.org', ['FirstParagraph[pageBreakBefore]: a |**b**| |*c*| |`d $x$`| |e{strike}| |<f>| |<https://g.example>| |<www.h.org>']],
    ['underscores, escapes and entities are read as Markdown', '_it_ __bold__ \\*not\\* &amp; &#169;', ['FirstParagraph[pageBreakBefore]: *it*| |**bold**| |*|not|*| |&| |©']],
    ['a hard break stays a line break, a soft one a space', 'one  \ntwo\nthree', ['FirstParagraph[pageBreakBefore]: one|\\n|two three']],
    ['a footnote reference without its note stays as typed', 'a[^missing] b', ['FirstParagraph[pageBreakBefore]: a|[^missing]| b']],
    ['HTML tags are dropped, a line break kept, other words in angle brackets stay', 'a <Two> and <b>bold</b><br>next', ['FirstParagraph[pageBreakBefore]: a |<Two>| and |bold|\\n|next']],
    ['raw markup leaves only its words; scripts and guide comments leave nothing', '<div>in <b>a</b> box</div>\n\n<script>alert(1)</script>\n\n<!-- guide -->', ['FirstParagraph[pageBreakBefore]: in a box']],
    ['text is escaped and characters XML cannot hold are left out', 'x & 1 < 2 > 0 "z" bell\u0007 \ufffe', ['FirstParagraph[pageBreakBefore]: x & 1 < 2 > 0 "z" bell ']],
  ])('%s', async (_name, md, expected) => {
    expect(await body([['chapter', md]])).toEqual(expected);
  });

  it('puts a part on a page of its own and its chapters one level below it', async () => {
    const rows: Row[] = [['part', 'P'], ['chapter', '# C\n\n## S'], ['chapter', '# D']];
    expect(await body(rows)).toEqual(['Heading1[pageBreakBefore]: P', 'Heading2[pageBreakBefore]: C', 'Heading3: S', 'Heading2[pageBreakBefore]: D']);
  });

  it('starts ordered lists at their own first number and caps nesting at Word’s nine levels', async () => {
    const deep = Array.from({ length: 12 }, (_, i) => `${'  '.repeat(i)}- level ${i}`).join('\n');
    const files = await parts(bookOf([['chapter', `3. three\n4. four\n\n${deep}`]]));
    expect(files['word/numbering.xml']).toContain('<w:num w:numId="1"><w:abstractNumId w:val="1"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="3"/></w:lvlOverride></w:num>');
    const levels = summary(xml(files['word/document.xml'])).map((p) => /num\d+\.(\d)/.exec(p)?.[1]).filter(Boolean);
    expect(levels.slice(2)).toEqual(['0', '1', '2', '3', '4', '5', '6', '7', '8', '8', '8', '8']);
  });

  it('makes Markdown footnotes Word footnotes of several paragraphs', async () => {
    const files = await parts(bookOf([['chapter', 'Said.[^n] Done.[^N]\n\n[^n]: First *part*.\n    carried on.\n\n    Second part.\n\nAfter.']]));
    // The second reference to the same note shows its number: the note is written once.
    expect(summary(xml(files['word/document.xml'])).slice(1)).toEqual(['FirstParagraph[pageBreakBefore]: Said.|[^1]| Done.|1{FootnoteReference}', ': After.']);
    const notes = xml(files['word/footnotes.xml']);
    expect(summary(notes)).toEqual([
      '[spacing]: ', // the separators
      '[spacing]: ',
      'FootnoteText: [ref]| |First |*part*|. carried on.',
      'FootnoteText: Second part.',
    ]);
  });

  it('keeps a note that refers to itself, or thousands of references to one note, to one note', async () => {
    const md = `${'Again.[^loop] '.repeat(3000)}\n\n[^loop]: Itself[^loop] and ${'long '.repeat(2000)}`;
    const files = await parts(bookOf([['chapter', md]]));
    expect(files['word/footnotes.xml'].match(/<w:footnote w:id="\d+">/g)).toHaveLength(1);
    expect(files['word/footnotes.xml']).toContain('>[^loop]</w:t>');
    expect(files['word/footnotes.xml'].length).toBeLessThan(30_000);
  });

  it('writes formulas as Word equations and keeps the source of one it cannot convert', async () => {
    const rows: Row[] = [['chapter', 'Energy $E=mc^2$ and $\\frac{1}{2}$ or $\\notacommand{$.\n\n$$\n\\sum_{k=1}^{n} k\n$$']];
    const files = await parts(bookOf(rows));
    const doc = xml(files['word/document.xml']);
    expect(summary(doc).slice(1)).toEqual([
      'FirstParagraph[pageBreakBefore]: Energy |{math}| and |{math}| or |`$\\notacommand{$`|.',
      '[jccenter]: {display math}',
    ]);
    const omml = files['word/document.xml'];
    expect(omml).toContain('<m:sSup><m:e><m:r><m:t xml:space="preserve">c</m:t></m:r></m:e><m:sup><m:r><m:t xml:space="preserve">2</m:t></m:r></m:sup></m:sSup>');
    expect(omml).toContain('<m:f><m:num>');
    expect(omml).toMatch(/<m:nary><m:naryPr><m:chr m:val="∑"\/><m:limLoc m:val="undOvr"\/><\/m:naryPr><m:sub>.*<\/m:sub><m:sup>.*<\/m:sup><m:e><m:r><m:t xml:space="preserve">k<\/m:t><\/m:r><\/m:e><\/m:nary>/);
  });

  it('embeds pictures at most as wide as the text, with their description and caption; others stay links', async () => {
    const wide = `data:image/png;base64,${btoa(String.fromCharCode(0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0x0f, 0xa0, 0, 0, 0x03, 0xe8, 8, 2, 0, 0, 0))}`;
    const md = `![Hills](${HILLS_PNG} "At dawn")\n\nA ![wide one](${wide}) in text.\n\n![Gone](https://example.org/gone.png)\n\n![Clip](https://example.org/clip.mp4)`;
    const files = await parts(bookOf([['chapter', md]]));
    expect(summary(xml(files['word/document.xml'])).slice(1)).toEqual([
      'Figure[pageBreakBefore]: [picture Hills]',
      'Caption: At dawn',
      ': A |[picture wide one]| in text.',
      ': <Gone>',
      ': <Clip>',
    ]);
    expect(Object.keys(files).filter((name) => name.startsWith('word/media/'))).toEqual(['word/media/image1.png', 'word/media/image2.png']);
    const extents = [...files['word/document.xml'].matchAll(/<wp:extent cx="(\d+)" cy="(\d+)"\/>/g)].map((m) => [Number(m[1]), Number(m[2])]);
    // 320 × 180 pixels at 96 per inch; 4000 × 1000 cut to the 6.27 inches of text.
    expect(extents).toEqual([
      [320 * 9525, 180 * 9525],
      [9026 * 635, Math.round(1000 * 9525 * ((9026 * 635) / (4000 * 9525)))],
    ]);
  });

  it.each([
    ['ar', true],
    ['tr', false],
  ])('marks paragraphs and runs right to left in a book in %s only', async (lang, rtl) => {
    const files = await parts(bookOf([['chapter', '# **H**\n\na**b***c*']], { lang }));
    const lines = summary(xml(files['word/document.xml'])).slice(1);
    if (rtl) expect(lines).toEqual(['Heading1[pageBreakBefore,bidi]: **H**{bCs,rtl}', 'FirstParagraph[bidi]: a{rtl}|**b**{bCs,rtl}|*c*{iCs,rtl}']);
    else expect(lines).toEqual(['Heading1[pageBreakBefore]: **H**', 'FirstParagraph: a|**b**|*c*']);
    expect(files['word/document.xml'].includes('<w:bidi/></w:sectPr>')).toBe(rtl);
    expect(files['word/styles.xml']).toContain(rtl ? '<w:lang w:val="en-US" w:bidi="ar"/>' : '<w:lang w:val="tr"/>');
  });
});

describe('the two presets', () => {
  it('gives the standard file a title page of title and author', async () => {
    const files = await parts(bookOf([['chapter', '# C']], { title: 'A & B', author: 'Me' }));
    expect(summary(xml(files['word/document.xml']))).toEqual(['Title: A & B', 'Subtitle: Me', 'Heading1[pageBreakBefore]: C']);
    expect(files['word/header1.xml']).toBeUndefined();
  });

  it('never starts with a blank page: an untitled book carries the title it is given', async () => {
    const files = await parts(bookOf([['chapter', '# C']], { title: ' ', author: '' }), { untitled: 'Adsız kitap' });
    expect(summary(xml(files['word/document.xml']))).toEqual(['Title: Adsız kitap', 'Heading1[pageBreakBefore]: C']);
  });

  it.each([
    ['ar', 'Title[bidi]: كتاب بلا عنوان{rtl}'],
    ['ja', 'Title: 無題の本'],
    [undefined, 'Title: Adsız kitap'],
  ])('titles an untitled book in its own language (%s) when no title is given', async (lang, title) => {
    const files = await parts(bookOf([['chapter', '# C']], { title: '', author: '', lang }));
    expect(summary(xml(files['word/document.xml']))[0]).toBe(title);
  });

  it('gives the manuscript its title page, running head and manuscript look', async () => {
    // The name already heads the block, and blank lines are no lines.
    const book = { ...manuscriptBook(), contact: 'Mara Quill\n 1 Quay Street \n\nmara@example.org' };
    const files = await parts(book, { preset: 'manuscript' });
    expect(summary(xml(files['word/document.xml'])).slice(0, 5)).toEqual([
      'ContactBlock[tabs]: Mara Quill|{tab}|about 1,000 words'.replace('{tab}', ''),
      'ContactBlock: 1 Quay Street',
      'ContactBlock: mara@example.org',
      'Title: The Salt Ledger',
      'Subtitle: Mara Quill',
    ]);
    expect(summary(xml(files['word/header1.xml']))[0]).toMatch(/^Header: Quill \/ The Salt Ledger \/ \|/);
    expect(files['word/header1.xml']).toContain('<w:instrText xml:space="preserve"> PAGE </w:instrText>');
    expect(files['word/document.xml']).toMatch(/<w:sectPr><w:headerReference w:type="default" r:id="rId\d+"\/>.*<w:titlePg\/><\/w:sectPr>/);
    const styles = files['word/styles.xml'];
    expect(styles).toContain('<w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="Times New Roman" w:cs="Times New Roman"/><w:sz w:val="24"/>');
    expect(styles).toContain('<w:spacing w:after="0" w:line="480" w:lineRule="auto"/><w:ind w:firstLine="720"/>');
    expect(files['word/document.xml']).toContain('<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"');
    expect(files['word/document.xml']).toContain('<w:pStyle w:val="SceneBreak"/></w:pPr><w:r><w:rPr/><w:t xml:space="preserve">#</w:t>');
  });

  it('rounds the manuscript’s length to the thousand, and a short piece’s to the hundred', async () => {
    const words = (n: number) => Array.from({ length: n }, () => 'word').join(' ');
    for (const [count, shown] of [[1499, '1,000'], [1500, '2,000'], [149, '100'], [0, '0']] as const) {
      const files = await parts(bookOf([['chapter', words(count)]], { author: 'A', lang: 'en' }), { preset: 'manuscript' });
      expect(files['word/document.xml']).toContain(`about ${shown} words`);
    }
  });

  it.each([
    ['de', 'etwa 2.000 Wörter'],
    ['fr', 'environ 2\u202f000 mots'],
    [undefined, 'yaklaşık 2.000 kelime'],
  ])('writes the manuscript’s length in the book’s own language (%s)', async (lang, line) => {
    const text = Array.from({ length: 1500 }, () => 'wort').join(' ');
    const files = await parts(bookOf([['chapter', text]], { author: 'A', lang }), { preset: 'manuscript' });
    expect(files['word/document.xml']).toContain(line);
  });
});

describe('the Word package', () => {
  it('holds its parts deflated, stamped with the export time, without extras, pictures stored', async () => {
    const zip = await writeDocx(bookOf([['chapter', `![p](${HILLS_PNG})`]]), { now: TIME, preset: 'manuscript' });
    const entries = localEntries(zip);
    expect(entries.map((e) => e.name)).toEqual([
      '[Content_Types].xml',
      '_rels/.rels',
      'word/document.xml',
      'word/_rels/document.xml.rels',
      'word/styles.xml',
      'word/settings.xml',
      'word/numbering.xml',
      'word/footnotes.xml',
      'word/header1.xml',
      'word/media/image1.png',
    ]);
    for (const entry of entries) expect(entry).toMatchObject({ method: entry.name.endsWith('.png') ? 0 : 8, extraLength: 0, ...dosStamp(TIME) });
    for (const [name, data] of Object.entries(unzipSync(zip))) {
      if (name.endsWith('.png')) continue;
      const text = strFromU8(data);
      expect(text.startsWith('<?xml version="1.0" encoding="UTF-8"?><'), name).toBe(true);
      expect(text, name).not.toMatch(/>\s+</);
    }
  });

  it.each<[string, () => Book, DocxOptions['preset']]>([
    ['the novel, standard', () => manuscriptBook(), 'standard'],
    ['the novel, manuscript', () => manuscriptBook(), 'manuscript'],
    ['the sample book', () => sampleBook('en'), 'standard'],
    ['the Arabic sample book', () => sampleBook('ar'), 'manuscript'],
    ['the hostile book', () => hostileBook(), 'manuscript'],
    ['an empty book', () => bookOf([], { title: '', author: '' }), 'standard'],
  ])('passes the structural check: %s', async (_name, book, preset) => {
    expect(checkDocxPackage(await writeDocx(book(), { preset, pictures: offline }))).toEqual([]);
  });

  it('finds what the structural check is for', () => {
    const W = `xmlns:w="${WORD_NS}"`;
    const broken = zipSync({
      '[Content_Types].xml': strToU8('<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="x"/></Types>'),
      '_rels/.rels': strToU8('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="t" Target="word/document.xml"/><Relationship Id="rId1" Type="t" Target="word/gone.xml"/></Relationships>'),
      'word/document.xml': strToU8(`<w:document ${W}><w:body><w:p><w:pPr><w:bidi/><w:pStyle w:val="Nowhere"/></w:pPr></w:p><w:p><w:pPr><w:numPr><w:numId w:val="7"/></w:numPr></w:pPr><w:r><w:footnoteReference w:id="3"/></w:r></w:p></w:body></w:document>`),
      'word/styles.xml': strToU8(`<w:styles ${W}><w:style w:styleId="A"/><w:style w:styleId="A"/></w:styles>`),
    });
    expect(checkDocxPackage(broken)).toEqual([
      'word/document.xml: no content type',
      'word/styles.xml: no content type',
      '_rels/.rels: relationship id rId1 twice',
      '_rels/.rels: target word/gone.xml missing',
      'styles: A twice',
      'word/document.xml: w:pStyle out of order in w:pPr',
      'word/document.xml: style Nowhere unknown',
      'word/document.xml: list 7 unknown',
      'word/document.xml: footnote 3 unknown',
    ]);
  });
});
