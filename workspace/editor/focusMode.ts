// Focus mode: the paragraph around the caret at full strength, the rest dimmed.
import type { Range, Text } from '@codemirror/state';
import { Decoration, type EditorView } from '@codemirror/view';
import { decorationPlugin, forEachVisibleLine } from './decorationPlugin';
import type { Stretch } from './editedBlock';

const dim = Decoration.line({ class: 'cm-dim' });
const here = Decoration.line({ class: 'cm-here' });
const para = Decoration.line({ class: 'cm-para' });

const isBlank = (doc: Text, n: number) => doc.line(n).text.trim() === '';

/** First and last line of the caret's paragraph; the caret line itself is never tested for blankness. */
export function paragraphAround(doc: Text, caretLine: number): [number, number] {
  let first = caretLine;
  let last = caretLine;
  while (first > 1 && !isBlank(doc, first - 1)) first--;
  while (last < doc.lines && !isBlank(doc, last + 1)) last++;
  return [first, last];
}

function build(view: EditorView, stretches: readonly Stretch[]): Range<Decoration>[] {
  const { doc, selection } = view.state;
  const caret = doc.lineAt(selection.main.head).number;
  const [first, last] = paragraphAround(doc, caret);
  const found: Range<Decoration>[] = [];
  forEachVisibleLine(view, ({ number: n, from }) => {
    found.push((n < first || n > last ? dim : n === caret ? here : para).range(from));
  }, stretches);
  return found;
}

export function focusMode() {
  return decorationPlugin(build, (u) => u.docChanged || u.selectionSet || u.viewportChanged);
}
