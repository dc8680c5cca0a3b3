// Enter continues lists, task lists and quotes, and ends them on an empty item;
// a list marker typed over a continued one takes its place.
import { EditorSelection, type StateCommand } from '@codemirror/state';
import { EditorView } from '@codemirror/view';

const ITEM = /^(\s*)(>\s?|[-*+]\s|(\d+)([.)])\s)(\[[ xX]\]\s)?/;

export type EnterOutcome =
  | { kind: 'clear' }
  | { kind: 'continue'; prefix: string };

/** What Enter does at the end of this line, or null when the line is no list item or quote. */
export function continueLine(line: string): EnterOutcome | null {
  const match = ITEM.exec(line);
  if (!match) return null;
  const [whole, indent, marker, number, delimiter, box] = match;
  if (line.slice(whole.length).trim() === '') return { kind: 'clear' };
  let next: string;
  if (number !== undefined) next = `${BigInt(number) + 1n}${delimiter} `;
  else if (marker.startsWith('>')) next = '> ';
  else next = marker;
  return { kind: 'continue', prefix: indent + next + (box ? '[ ] ' : '') };
}

export const enterRule: StateCommand = ({ state, dispatch }) => {
  const { ranges, main } = state.selection;
  if (ranges.length !== 1 || !main.empty) return false;
  const line = state.doc.lineAt(main.head);
  if (main.head !== line.to) return false;
  const outcome = continueLine(line.text);
  if (!outcome) return false;
  if (outcome.kind === 'clear') {
    // A line typed straight after a list or quote would still belong to it
    // (a lazy continuation), so ending the block leaves a blank line behind.
    const above = line.number > 1 ? state.doc.line(line.number - 1).text : '';
    const insert = above.trim() === '' ? '' : state.lineBreak;
    dispatch(
      state.update({
        changes: { from: line.from, to: line.to, insert },
        selection: EditorSelection.cursor(line.from + insert.length),
        scrollIntoView: true,
        userEvent: 'delete',
      }),
    );
    return true;
  }
  const insert = state.lineBreak + outcome.prefix;
  dispatch(
    state.update({
      changes: { from: main.head, insert },
      selection: EditorSelection.cursor(main.head + insert.length),
      scrollIntoView: true,
      userEvent: 'input',
    }),
  );
  return true;
};

const TYPED_MARKER = /^([-*+]|\d+[.)])$/;

/**
 * When the writer types a list marker and a space right after the prefix that
 * Enter continued (the line above continues to exactly that prefix), the typed
 * marker replaces the continued one: "- " then "- a knife" stays one bullet.
 * Returns the line's new text, or null when the typing is ordinary.
 */
export function replaceContinued(above: string, before: string, typed: string): string | null {
  if (typed !== ' ') return null;
  const continued = continueLine(above);
  if (!continued || continued.kind !== 'continue') return null;
  const prefix = continued.prefix;
  // A list inside a quote is written on purpose; only list prefixes give way.
  if (prefix.trimStart().startsWith('>') || !before.startsWith(prefix)) return null;
  const marker = before.slice(prefix.length);
  if (!TYPED_MARKER.test(marker)) return null;
  return /^\s*/.exec(prefix)![0] + marker + ' ';
}

export const markerOverContinued = EditorView.inputHandler.of((view, from, to, text) => {
  const { state } = view;
  if (from !== to || state.selection.ranges.length !== 1) return false;
  const line = state.doc.lineAt(from);
  if (from !== line.to || line.number === 1) return false;
  const replaced = replaceContinued(state.doc.line(line.number - 1).text, line.text, text);
  if (replaced === null) return false;
  view.dispatch({
    changes: { from: line.from, to: line.to, insert: replaced },
    selection: EditorSelection.cursor(line.from + replaced.length),
    userEvent: 'input.type',
  });
  return true;
});
