import { EditorSelection, EditorState, type TransactionSpec } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { insertDictation } from './insertDictation';
import { applyVoiceCommands, type CommandLanguage } from './voiceCommands';

describe('voice commands', () => {
  it.each<[CommandLanguage, string, string]>([
    ['tr', 'merhaba virgül nasılsın', 'merhaba, nasılsın'],
    ['tr', 'bitti nokta yeni paragraf', 'bitti.\n\n'],
    ['tr', 'virgül', ','],
    ['tr', 'noktalar burada', 'noktalar burada'],
    ['tr', 'Peki SORU işareti', 'Peki?'],
    ['tr', 'ah ünlem işareti', 'ah!'],
    ['tr', 'bekle üç nokta', 'bekle…'],
    ['tr', 'liste iki nokta', 'liste:'],
    ['en', 'hello new line world', 'hello\nworld'],
    ['en', 'Wait SEMICOLON then', 'Wait; then'],
    ['en', 'periodic table', 'periodic table'],
  ])('%s: %j becomes %j', (lang, spoken, text) => {
    expect(applyVoiceCommands(spoken, lang)).toBe(text);
  });
});

/** Dictates `phrase` into `marked` ("|" the caret, two "|" a selection) and marks the caret after. */
function dictate(marked: string, phrase: string, commands: CommandLanguage | null, locale: string): string {
  const [before, middle, after] = marked.split('|');
  const doc = before + middle + (after ?? '');
  const selection = after === undefined ? EditorSelection.cursor(before.length) : EditorSelection.range(before.length, before.length + middle.length);
  let state = EditorState.create({ doc, selection });
  const view = {
    get state() {
      return state;
    },
    dispatch: (spec: TransactionSpec) => {
      // Dictation is typed input: one change, tagged so that undo and the store treat it so.
      expect(spec.userEvent).toBe('input.dictate');
      state = state.update(spec).state;
    },
    focus: () => undefined,
  };
  insertDictation(view as never, phrase, commands, locale);
  const head = state.selection.main.head;
  const text = state.doc.toString();
  return `${text.slice(0, head)}|${text.slice(head)}`;
}

describe('writing a phrase', () => {
  it.each<[string, string, string, CommandLanguage | null, string, string]>([
    ['a Turkish sentence at the start', '|', 'merhaba virgül nasılsın soru işareti', 'tr', 'tr-TR', 'Merhaba, nasılsın? |'],
    ['a new paragraph has no trailing space', 'The end.|', 'new paragraph', 'en', 'en-US', 'The end.\n\n|'],
    ['after a line feed the next phrase is capitalised', 'The end.\n\n|', 'then', 'en', 'en-US', 'The end.\n\nThen |'],
    ['after ". " a capital', 'Done. |', 'next one', 'en', 'en-US', 'Done. Next one |'],
    ['after a "." without space, a space and lower case', 'v1.|', 'next', 'en', 'en-US', 'v1. next |'],
    ['after a word, a leading space', 'word|', 'more', 'en', 'en-US', 'word more |'],
    ['a phrase starting with a comma joins the word', 'word|', 'comma and more', 'en', 'en-US', 'word, and more |'],
    ['no commands in German', '|', 'hallo komma welt', null, 'de-DE', 'Hallo komma welt |'],
    ['Turkish capital İ', '|', 'iyi', 'tr', 'tr-TR', 'İyi |'],
    ['a selection is replaced', 'old |text| here', 'new', 'en', 'en-US', 'old new | here'],
    ['an empty phrase writes nothing', 'x|', '   ', 'en', 'en-US', 'x|'],
  ])('%s', (_name, input, phrase, commands, locale, output) => {
    expect(dictate(input, phrase, commands, locale)).toBe(output);
  });
});
