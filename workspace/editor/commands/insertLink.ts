// A link around the selection, or a link with a default text, with its address selected for typing.
import { EditorSelection } from '@codemirror/state';
import type { CommandTarget } from './target';

/** The same in every interface language. */
const DEFAULT_LINK_TEXT = 'bağlantı';

export function insertLink(view: CommandTarget): boolean {
  const { from, to } = view.state.selection.main;
  const text = from === to ? DEFAULT_LINK_TEXT : view.state.sliceDoc(from, to);
  const link = `[${text}](https://)`;
  const address = from + text.length + 3;
  view.dispatch({
    changes: { from, to, insert: link },
    selection: EditorSelection.range(address, from + link.length - 1),
    userEvent: 'input.format',
  });
  view.focus();
  return true;
}
