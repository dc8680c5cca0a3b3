// Decorations built from the syntax tree must follow the parser, which keeps working
// in the background on long texts after the change that started it.
import { syntaxTree } from '@codemirror/language';
import type { ViewUpdate } from '@codemirror/view';

export function needsRebuild(update: ViewUpdate): boolean {
  return (
    update.docChanged ||
    update.selectionSet ||
    update.viewportChanged ||
    syntaxTree(update.state) !== syntaxTree(update.startState)
  );
}
