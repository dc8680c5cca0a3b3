// Writing a dictated phrase at the cursor, with the spacing and the capital of a
// sentence start put right, as one undoable change the editor treats as typing.
import { EditorSelection } from '@codemirror/state';
import type { CommandTarget } from '../commands/target';
import { applyVoiceCommands, type CommandLanguage } from './voiceCommands';

const SENTENCE_END = /[.!?…]\s$/u;
const NO_SPACE_BEFORE = /^[.,;:!?…\n]/u;

export function insertDictation(view: CommandTarget, phrase: string, commands: CommandLanguage | null, locale: string): void {
  let text = phrase.trim();
  if (commands) text = applyVoiceCommands(text, commands);
  if (!text) return;
  const { from, to } = view.state.selection.main;
  const before = view.state.sliceDoc(Math.max(0, from - 3), from);
  const sentenceStart = from === 0 || SENTENCE_END.test(before) || before.endsWith('\n');
  if (sentenceStart && /^\p{L}/u.test(text)) {
    const first = String.fromCodePoint(text.codePointAt(0)!);
    text = first.toLocaleUpperCase(locale) + text.slice(first.length);
  }
  if (from > 0 && !/\s$/u.test(before) && !NO_SPACE_BEFORE.test(text)) text = ` ${text}`;
  if (!text.endsWith('\n')) text += ' ';
  view.dispatch({
    changes: { from, to, insert: text },
    selection: EditorSelection.cursor(from + text.length),
    scrollIntoView: true,
    userEvent: 'input.dictate',
  });
}
