// Words an export writes in a book's own language (French).
import type { OutputWords } from '../outputWords';

export const words: OutputWords = {
  contents: 'Sommaire',
  untitledBook: 'Livre sans titre',
  length: 'environ {words} mots',
  chapter: 'Chapitre {n}',
  numbers: ['premier', 'deux', 'trois', 'quatre', 'cinq', 'six', 'sept', 'huit', 'neuf', 'dix', 'onze', 'douze', 'treize', 'quatorze', 'quinze', 'seize', 'dix-sept', 'dix-huit', 'dix-neuf', 'vingt'],
};
