// Enter continues lists, task lists and quotes, and ends them on an empty item.
import { EditorSelection, type StateCommand } from '@codemirror/state';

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
    dispatch(
      state.update({
        changes: { from: line.from, to: line.to },
        selection: EditorSelection.cursor(line.from),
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
