// Setting, replacing or removing the block prefix of the caret's line.
import type { CommandTarget } from './target';

/** A heading run, a quote, a task bullet, a plain bullet or a number: only at the very start of the line. */
const PRESENT = /^(#{1,6} |> |- \[[ x]\] |- |\d+\. )/;

export function toggleLinePrefix(view: CommandTarget, prefix: string): boolean {
  const { state } = view;
  const line = state.doc.lineAt(state.selection.main.head);
  const present = PRESENT.exec(line.text)?.[0] ?? '';
  const insert = present === prefix ? '' : prefix;
  view.dispatch({ changes: { from: line.from, to: line.from + present.length, insert }, userEvent: 'input.format' });
  view.focus();
  return true;
}
