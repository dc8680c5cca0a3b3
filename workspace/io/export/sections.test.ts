import { describe, expect, it } from 'vitest';
import { selectScope, type ExportScope } from './scope';
import { sectionList, type ExportSection } from './sections';
import { bookOf, type Row } from './testBook';

const part = (title: string): ExportSection => ({ part: true, title, md: `# ${title}` });
const chapter = (title: string, md: string): ExportSection => ({ part: false, title, md, pieces: expect.any(Array) });

describe('the section list', () => {
  it.each<[string, Row[], ExportSection[]]>([
    [
      'a part, then a chapter with two scenes each after a break',
      [['part', 'One'], ['chapter', '# Start\n\nOpening.\n'], ['scene', 'First scene.\n'], ['scene', '\n  Second.  \n']],
      [part('One'), chapter('Start', '# Start\n\nOpening.\n\n* * *\n\nFirst scene.\n\n* * *\n\nSecond.')],
    ],
    [
      'a chapter of its heading only lets its first scene follow directly',
      [['chapter', '# Bare\n'], ['scene', 'A.'], ['scene', 'B.']],
      [chapter('Bare', '# Bare\n\nA.\n\n* * *\n\nB.')],
    ],
    [
      'a heading with a guide comment is still a bare heading: no break under it',
      [['chapter', '# Guided\n\n<!-- What happens here -->\n\n'], ['scene', 'A.']],
      [chapter('Guided', '# Guided\n\nA.')],
    ],
    [
      'a scene right after a part opens a section that later scenes join',
      [['part', 'P'], ['scene', '## Dawn\nLight.'], ['scene', 'Noon.']],
      [part('P'), chapter('Dawn', '## Dawn\nLight.\n\n* * *\n\nNoon.')],
    ],
    ['a scene at the very start is a section', [['scene', 'Alone.']], [chapter('Alone.', 'Alone.')]],
    [
      'scenes without text add no break',
      [['chapter', '# C\n\nText.'], ['scene', '  \n'], ['scene', '<!-- to do -->'], ['scene', 'End.'], ['scene', '']],
      [chapter('C', '# C\n\nText.\n\n* * *\n\nEnd.')],
    ],
    [
      'a template chapter with empty scenes is its heading alone',
      [['chapter', '# One\n\n<!-- guide -->\n\n'], ['scene', '<!-- a -->'], ['scene', ''], ['chapter', '# Two']],
      [chapter('One', '# One\n\n'), chapter('Two', '# Two')],
    ],
    [
      'trashed items never reach a section',
      [['chapter', '# Kept'], ['chapter', '# Gone', 'trashed'], ['scene', 'Gone too', 'trashed'], ['part', 'Old', 'trashed']],
      [chapter('Kept', '# Kept')],
    ],
    ['a chapter without a filled line has an empty title', [['chapter', ' \n\n']], [chapter('', ' \n\n')]],
    [
      'a guide comment as the first line titles the chapter as written',
      [['chapter', '<!-- Say who -->\n# Real\n']],
      [chapter('<!-- Say who -->', '# Real\n')],
    ],
    ['heading marks and the space after them leave the title', [['chapter', '\n###   Deep *one*\nx']], [chapter('Deep *one*', '\n###   Deep *one*\nx')]],
    ['an empty part title still makes a part', [['part', '']], [part('')]],
  ])('%s', (_name, rows, sections) => {
    expect(sectionList(bookOf(rows))).toEqual(sections);
  });
});

describe('export scopes', () => {
  const rows: Row[] = [
    ['chapter', '# C1'],
    ['note', 'Note A'],
    ['chapter', '# C2', 'trashed'],
    ['plan', 'Plan'],
    ['note', 'Old note', 'trashed'],
  ];

  it.each<[ExportScope, Row[], string[]]>([
    ['book', rows, ['# C1']],
    ['with', rows, ['# C1', '# Notlar', 'Note A', 'Plan']],
    ['notes', rows, ['Note A', 'Plan']],
    ['with', [['chapter', '# C1'], ['note', 'Gone', 'trashed']], ['# C1']],
    ['notes', [['chapter', '# C1']], []],
  ])('scope %s', (scope, outline, mds) => {
    const book = bookOf(outline);
    const before = structuredClone(book);
    const narrowed = selectScope(book, scope, 'Notlar');
    expect(sectionList(narrowed).map((s) => s.md)).toEqual(mds);
    expect(book).toEqual(before);
  });

  it('puts the notes under a part of their own, titled "Notes" unless told otherwise', () => {
    const items = selectScope(bookOf(rows), 'with').items;
    expect(items.map((i) => i.title)).toEqual(['', '', 'Notes', '__note__', '__plan__']);
    expect(items[2]).toEqual({ id: 'notes', kind: 'part', title: 'Notes', body: '', updated: 0 });
  });
});

describe('the pieces of a chapter', () => {
  it('keep the chapter text and every scene apart, empty scenes included', () => {
    const [section] = sectionList(bookOf([['chapter', '# C\n\n<!-- g -->\nText.'], ['scene', 'A.'], ['scene', ' '], ['scene', 'B.']]));
    expect(section.pieces).toEqual(['# C\n\nText.', 'A.', '', 'B.']);
  });
});
