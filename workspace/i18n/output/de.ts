// Words an export writes in a book's own language (German).
import type { OutputWords } from '../outputWords';

export const words: OutputWords = {
  contents: 'Inhalt',
  untitledBook: 'Unbenanntes Buch',
  length: 'etwa {words} Wörter',
  chapter: 'Kapitel {n}',
  numbers: ['eins', 'zwei', 'drei', 'vier', 'fünf', 'sechs', 'sieben', 'acht', 'neun', 'zehn', 'elf', 'zwölf', 'dreizehn', 'vierzehn', 'fünfzehn', 'sechzehn', 'siebzehn', 'achtzehn', 'neunzehn', 'zwanzig'],
};
