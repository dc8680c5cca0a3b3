// The lines touched by the selection: every line from each range's start to its end.
import type { EditorState } from '@codemirror/state';

export interface ActiveLines {
  has(lineNumber: number): boolean;
}

export function activeLines(state: EditorState): ActiveLines {
  const spans = state.selection.ranges.map((r) => [state.doc.lineAt(r.from).number, state.doc.lineAt(r.to).number]);
  return { has: (n) => spans.some(([first, last]) => n >= first && n <= last) };
}
