// A chapter, scene or note the writer just added opens with its heading's text
// selected, so typing names it at once; the mark is taken by the first editor
// that opens the item and never again.
// Types only: the editor's code stays in its own on-demand bundle.
import type { EditorView } from '@codemirror/view';

const fresh = new Set<string>();

export function markFresh(itemId: string): void {
  fresh.add(itemId);
}

/** The text of the first heading line, after its marks; an empty range at the end when there is none. */
export function titleRange(text: string): { from: number; to: number } {
  const m = /^(#{1,6}[ \t]+)(.*)$/m.exec(text);
  if (!m) return { from: text.length, to: text.length };
  const from = m.index + m[1].length;
  return { from, to: from + m[2].trimEnd().length };
}

export function selectFreshTitle(view: EditorView, itemId: string): void {
  if (!fresh.delete(itemId)) return;
  const { from, to } = titleRange(view.state.doc.toString());
  view.dispatch({ selection: { anchor: from, head: to }, scrollIntoView: true });
  view.focus();
}
