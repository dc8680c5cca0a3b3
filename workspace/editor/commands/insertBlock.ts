// Dividers, pictures, videos and formulas stand as paragraphs of their own after the caret's line.
import { EditorSelection } from '@codemirror/state';
import type { CommandTarget } from './target';

/** Inserts `block` after the caret's line, with a blank line before it unless the line is empty. */
export function insertBlock(view: CommandTarget, block: string): boolean {
  const line = view.state.doc.lineAt(view.state.selection.main.head);
  const insert = `${line.text === '' ? '' : '\n\n'}${block}\n\n`;
  view.dispatch({
    changes: { from: line.to, insert },
    selection: EditorSelection.cursor(line.to + insert.length),
    scrollIntoView: true,
    userEvent: 'input.format',
  });
  view.focus();
  return true;
}

/** A thematic break, always with blank lines around it, so it splits a paragraph. */
export function insertHr(view: CommandTarget): boolean {
  const line = view.state.doc.lineAt(view.state.selection.main.head);
  const insert = '\n\n---\n\n';
  view.dispatch({
    changes: { from: line.to, insert },
    selection: EditorSelection.cursor(line.to + insert.length),
    userEvent: 'input.format',
  });
  view.focus();
  return true;
}
