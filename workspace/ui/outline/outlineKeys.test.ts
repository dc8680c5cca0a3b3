import { describe, expect, it } from 'vitest';
import { newItem } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';
import { outlineOf, visibleRows } from './outlineModel';
import { treeAction, type TreeView } from './outlineKeys';

const item = (id: string, kind: 'part' | 'chapter', level?: 2): BookItem => ({ ...newItem(kind, kind === 'part' ? id : '', `# ${id}\n`), id, ...(level ? { level } : {}) });

/** Part p1 (chapter c1, chapter c2 with scenes s1, s2), part p2 (chapter c3). */
const book = {
  id: 'b',
  items: [item('p1', 'part'), item('c1', 'chapter'), item('c2', 'chapter'), item('s1', 'chapter', 2), item('s2', 'chapter', 2), item('p2', 'part'), item('c3', 'chapter')],
} as Book;

function view(folded: string[] = [], searching = false): TreeView {
  const set = new Set(folded);
  return { rows: visibleRows(outlineOf(book), set, false), folded: set, searching };
}
const press = (key: string, alt = false, rtl = false) => ({ key, alt, rtl });

describe('outline keys', () => {
  it.each([
    ['c1', press('ArrowDown'), { kind: 'focus', id: 'c2' }],
    ['c1', press('ArrowUp'), { kind: 'focus', id: 'p1' }],
    ['p1', press('ArrowUp'), null],
    ['c2', press('End'), { kind: 'focus', id: 'c3' }],
    ['c2', press('Home'), { kind: 'focus', id: 'p1' }],
    ['c2', press('ArrowRight'), { kind: 'focus', id: 's1' }],
    ['c2', press('ArrowLeft'), { kind: 'fold', id: 'c2' }],
    ['c2', press('ArrowRight', false, true), { kind: 'fold', id: 'c2' }],
    ['s1', press('ArrowLeft'), { kind: 'focus', id: 'c2' }],
    ['c1', press('ArrowLeft'), { kind: 'focus', id: 'p1' }],
    ['c1', press('ArrowRight'), null],
    ['c1', press('Enter'), { kind: 'open', id: 'c1' }],
    ['c3', press('Delete'), { kind: 'trash', id: 'c3' }],
    ['c2', press('ArrowUp', true), { kind: 'move', id: 'c2', before: 'c1' }],
    ['c1', press('ArrowDown', true), { kind: 'move', id: 'c1', before: 'p2' }],
    ['c1', press('ArrowUp', true), { kind: 'move', id: 'c1', before: 'p1' }],
    ['c3', press('ArrowUp', true), { kind: 'move', id: 'c3', before: 'p2' }],
    ['s1', press('ArrowUp', true), { kind: 'move', id: 's1', before: 'c2' }],
    ['s1', press('ArrowDown', true), { kind: 'move', id: 's1', before: 'p2' }],
    ['s2', press('ArrowDown', true), { kind: 'move', id: 's2', before: null }],
    ['p2', press('ArrowUp', true), { kind: 'move', id: 'p2', before: 'p1' }],
    ['p1', press('ArrowDown', true), { kind: 'move', id: 'p1', before: null }],
    ['p2', press('ArrowDown', true), null],
    ['c3', press('ArrowDown', true), null],
  ])('on %s, %j gives %j', (id, key, action) => {
    expect(treeAction(view(), id, key)).toEqual(action);
  });

  it('unfolds a folded row with the forward arrow and steps past what it hides', () => {
    expect(treeAction(view(['p1']), 'p1', press('ArrowRight'))).toEqual({ kind: 'unfold', id: 'p1' });
    expect(treeAction(view(['p1']), 'p1', press('ArrowDown'))).toEqual({ kind: 'focus', id: 'p2' });
  });

  it('neither folds nor moves search results', () => {
    expect(treeAction(view([], true), 'c2', press('ArrowLeft'))).toBeNull();
    expect(treeAction(view([], true), 'c2', press('ArrowUp', true))).toBeNull();
  });
});
