import { EditorSelection, EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { enterRule, replaceContinued } from './enterRule';

/** Runs Enter's rule on `text` with the caret at "|" (or the selection between two "|"). */
function enter(marked: string): string | null {
  const [before, middle, after] = marked.split('|');
  const text = before + middle + (after ?? '');
  const selection =
    after === undefined
      ? EditorSelection.cursor(before.length)
      : EditorSelection.range(before.length, before.length + middle.length);
  let state = EditorState.create({ doc: text, selection });
  const handled = enterRule({
    state,
    dispatch: (tr) => {
      state = tr.state;
    },
  });
  if (!handled) return null;
  const caret = state.selection.main.head;
  return state.doc.sliceString(0, caret) + '|' + state.doc.sliceString(caret);
}

describe('Enter at the end of a list item or quote', () => {
  it.each([
    ['a done task begins an open one', '- [x] bought milk|', '- [x] bought milk\n- [ ] |'],
    ['an upper-case tick too', '* [X] done|', '* [X] done\n* [ ] |'],
    ['a number with ")" and indentation', '  3) third|', '  3) third\n  4) |'],
    ['a number past nine', '9. ninth|', '9. ninth\n10. |'],
    ['a year at the start of a line counts as a number', '1999. The year it began.|', '1999. The year it began.\n2000. |'],
    ['a quote without a space after ">"', '>said so|', '>said so\n> |'],
    ['a bullet keeps its character and its whitespace', '+\tplus|', '+\tplus\n+\t|'],
    ['a box without a space after it is text', '- [ ]|', '- [ ]\n- |'],
    ['a nested open task', 'first\n  - [ ] inner|', 'first\n  - [ ] inner\n  - [ ] |'],
  ])('%s', (_, input, output) => {
    expect(enter(input)).toBe(output);
  });

  it.each([
    ['a bare bullet', 'text\n- |', 'text\n\n|'],
    ['an indented bullet with an empty box', '  - [ ] |', '|'],
    ['an empty quote with trailing spaces', '>   |', '|'],
    ['an empty number', '4. |', '|'],
    ['a quote, leaving a blank line so the next paragraph is outside it', '> said so\n> |', '> said so\n\n|'],
    ['a list after its last item', '- a map\n- |', '- a map\n\n|'],
    ['an item after a blank line, adding none', '- a map\n\n- |', '- a map\n\n|'],
  ])('ends the list on an empty item: %s', (_, input, output) => {
    expect(enter(input)).toBe(output);
  });

  it.each([
    ['the caret in the middle of an item', '- an it|em'],
    ['a selection', '- an |item|'],
    ['an ordinary line', 'Just prose.|'],
    ['a heading', '# Title|'],
  ])('leaves the key to the plain new line for %s', (_, input) => {
    expect(enter(input)).toBeNull();
  });
});

describe('a list marker typed over the continued one', () => {
  it.each([
    ['a bullet over a bullet', '- a map', '- -', '- '],
    ['a star over a dash', '- a map', '- *', '* '],
    ['a number over a number', '1. one', '2. 2.', '2. '],
    ['a bullet over an open task box', '- [x] done', '- [ ] -', '- '],
    ['an indented bullet keeps its indentation', '  - inner', '  - -', '  - '],
    ['a dash over a number', '3) three', '4) -', '- '],
  ])('%s', (_, above, before, line) => {
    expect(replaceContinued(above, before, ' ')).toBe(line);
  });

  it.each([
    ['a word after the marker', '- a map', '- knife', ' '],
    ['a list begun inside a quote', '> said', '> -', ' '],
    ['a line not continued from above', 'prose', '- -', ' '],
    ['a letter typed', '- a map', '- -', 'x'],
    ['a prefix other than the one continued', '- a map', '* -', ' '],
  ])('leaves ordinary typing alone: %s', (_, above, before, typed) => {
    expect(replaceContinued(above, before, typed)).toBeNull();
  });
});
