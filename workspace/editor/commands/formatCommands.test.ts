import { EditorSelection, EditorState, type TransactionSpec } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { runCommand, type FormatCommand } from './formatCommands';

/**
 * Runs a command on `marked`, where "|" is the caret and two "|" a selection
 * (anchor first); gives the text with the resulting selection marked the same way.
 */
function run(command: FormatCommand, marked: string, answer: string | null = null): string {
  const [before, middle, after] = marked.split('|');
  const text = before + middle + (after ?? '');
  const selection = after === undefined ? EditorSelection.cursor(before.length) : EditorSelection.range(before.length, before.length + middle.length);
  let state = EditorState.create({ doc: text, selection });
  let focused = false;
  const view = {
    get state() {
      return state;
    },
    dispatch: (spec: TransactionSpec) => void (state = state.update(spec).state),
    focus: () => void (focused = true),
  };
  runCommand(view as never, command, { ask: () => answer, imagePrompt: 'image?', videoPrompt: 'video?' });
  // Every edit hands the keyboard back to the editor.
  if (state.doc.toString() !== text) expect(focused).toBe(true);
  const { anchor, head } = state.selection.main;
  const doc = state.doc.toString();
  if (anchor === head) return `${doc.slice(0, head)}|${doc.slice(head)}`;
  const [from, to] = [Math.min(anchor, head), Math.max(anchor, head)];
  return `${doc.slice(0, from)}|${doc.slice(from, to)}|${doc.slice(to)}`;
}

describe('formatting commands', () => {
  it.each<[string, FormatCommand, string, string]>([
    ['bold wraps the word at the caret and selects it', 'bold', 'a wo|rd here', 'a **|word|** here'],
    ['bold again unwraps it', 'bold', 'a **|word|** here', 'a |word| here'],
    ['bold on an empty line puts the caret between two marks', 'bold', 'x\n|\ny', 'x\n**|**\ny'],
    ['italic on a bold word takes one star off each side', 'italic', '**wo|rd**', '*|word|*'],
    ['h2 replaces a level-one heading', 'h2', '# Ti|tle', '## Ti|tle'],
    ['h2 again removes it', 'h2', '## Ti|tle', 'Ti|tle'],
    ['numbered replaces another number', 'numbered', '7. se|ven', '1. se|ven'],
    ['numbered removes "1. "', 'numbered', '1. o|ne', 'o|ne'],
    ['check does not see an upper-case box', 'check', '- [X] do|ne', '- [ ] [X] do|ne'],
    ['a prefix goes before the indentation', 'bullet', '  - in|ner', '-   - in|ner'],
    ['only the line of the head changes', 'quote', '|one\ntw|o', '|one\n> tw|o'],
    ['link with nothing selected selects the address', 'link', 'see |', 'see [bağlantı](|https://|)'],
    ['link around the selection', 'link', '|Tomewright|', '[Tomewright](|https://|)'],
    ['a divider splits the paragraph', 'hr', 'first li|ne\nsecond line', 'first line\n\n---\n\n|\nsecond line'],
    ['a formula wraps the selection as inline math', 'math', 'so |x^2| holds', 'so |$x^2$| holds'],
    ['with nothing selected the formula stands as its own paragraph', 'math', 'te|xt', 'text\n\n$$ E = mc^2 $$\n\n|'],
  ])('%s', (_name, command, input, output) => {
    expect(run(command, input)).toBe(output);
  });

  it.each([
    ['an image on an empty line adds no blank line before it', '|', '  https://x.org/a.png  ', '![](https://x.org/a.png)\n\n|'],
    ['an image after text stands apart', 'text|', 'https://x.org/a.png', 'text\n\n![](https://x.org/a.png)\n\n|'],
    ['a cancelled question inserts nothing', 'text|', null, 'text|'],
    ['an answer of white space inserts nothing', 'text|', '   ', 'text|'],
  ])('%s', (_name, input, answer, output) => {
    expect(run('image', input, answer)).toBe(output);
  });
});
