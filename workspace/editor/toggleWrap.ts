// Wrapping the selection (or the word at the caret) in a pair of marks, or unwrapping it.
import { EditorSelection } from '@codemirror/state';
import type { CommandTarget } from './commands/target';

const WORD_CHAR = /[\p{L}\p{N}_]/u;

function wordAround(text: string, at: number): [number, number] | null {
  let from = at;
  let to = at;
  while (from > 0 && WORD_CHAR.test(text[from - 1])) from--;
  while (to < text.length && WORD_CHAR.test(text[to])) to++;
  return from < to ? [from, to] : null;
}

export function toggleWrap(view: CommandTarget, mark: string): boolean {
  const { state } = view;
  const main = state.selection.main;
  let from = main.from;
  let to = main.to;
  if (main.empty) {
    const line = state.doc.lineAt(main.head);
    const word = wordAround(line.text, main.head - line.from);
    if (word) [from, to] = [line.from + word[0], line.from + word[1]];
  }
  const n = mark.length;
  const before = state.sliceDoc(Math.max(0, from - n), from);
  const after = state.sliceDoc(to, to + n);
  if (before === mark && after === mark) {
    view.dispatch({
      changes: [
        { from: from - n, to: from },
        { from: to, to: to + n },
      ],
      selection: EditorSelection.range(from - n, to - n),
      userEvent: 'input.format',
    });
  } else {
    view.dispatch({
      changes: [
        { from, insert: mark },
        { from: to, insert: mark },
      ],
      selection: EditorSelection.range(from + n, to + n),
      userEvent: 'input.format',
    });
  }
  view.focus();
  return true;
}
