// The few words an export writes itself (a chapter's number written out, "Contents",
// the title of an untitled book, a manuscript's length), in the book's language rather
// than the interface's.
// One file per language under output/, named below; a book language without one
// borrows Turkish. (Imported by name, not found by folder: the export code is also
// bundled by tools that know nothing of the web build's file patterns.)
import { words as ar } from './output/ar';
import { words as de } from './output/de';
import { words as en } from './output/en';
import { words as fr } from './output/fr';
import { words as ja } from './output/ja';
import { words as ku } from './output/ku';
import { words as ota } from './output/ota';
import { words as ru } from './output/ru';
import { words as tr } from './output/tr';

export interface OutputWords {
  contents: string;
  untitledBook: string;
  /** A manuscript's length line on its title page, {words} being the rounded count as digits ("about 80,000 words"). */
  length: string;
  /** A chapter's heading, {n} being its number in words. */
  chapter: string;
  /** The numbers one to twenty as a chapter heading writes them; later chapters get digits. */
  numbers: readonly string[];
}

const tables: Readonly<Record<string, OutputWords>> = { ar, de, en, fr, ja, ku, ota, ru, tr };

/** The export words of a book language; languages without a table of their own write Turkish. */
export function outputWords(bookLang: string): OutputWords {
  return Object.prototype.hasOwnProperty.call(tables, bookLang) ? tables[bookLang] : tr;
}

/** "Chapter One", "Kapitel eins", "第一章", "الفصل الأول": the n-th chapter's heading in a book language. */
export function chapterHeading(n: number, bookLang: string): string {
  const words = outputWords(bookLang);
  const number = Number.isInteger(n) && n >= 1 && n <= words.numbers.length ? words.numbers[n - 1] : String(n);
  return words.chapter.replace('{n}', number);
}
