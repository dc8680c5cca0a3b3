// Spoken punctuation and line breaks of Turkish and English books. A longer
// phrase stands before any shorter phrase inside it.
export type CommandLanguage = 'tr' | 'en';

const COMMANDS: Record<CommandLanguage, [string, string][]> = {
  tr: [
    ['yeni paragraf', '\n\n'],
    ['yeni satır', '\n'],
    ['noktalı virgül', ';'],
    ['soru işareti', '?'],
    ['ünlem işareti', '!'],
    ['ünlem', '!'],
    ['iki nokta', ':'],
    ['üç nokta', '…'],
    ['nokta', '.'],
    ['virgül', ','],
  ],
  en: [
    ['new paragraph', '\n\n'],
    ['new line', '\n'],
    ['semicolon', ';'],
    ['question mark', '?'],
    ['exclamation mark', '!'],
    ['colon', ':'],
    ['ellipsis', '…'],
    ['period', '.'],
    ['comma', ','],
  ],
};

const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The white space before a phrase is taken with it, so the mark joins the word before.
const PATTERNS: Record<CommandLanguage, [RegExp, string][]> = {
  tr: COMMANDS.tr.map(([phrase, text]) => [new RegExp(`\\s*(?:^|\\s)${escape(phrase)}(?=\\s|$|[.,!?])`, 'giu'), text]),
  en: COMMANDS.en.map(([phrase, text]) => [new RegExp(`\\s*(?:^|\\s)${escape(phrase)}(?=\\s|$|[.,!?])`, 'giu'), text]),
};

export function applyVoiceCommands(text: string, lang: CommandLanguage): string {
  let out = text;
  for (const [pattern, replacement] of PATTERNS[lang]) out = out.replace(pattern, replacement);
  return out.replace(/\n +/g, '\n');
}
