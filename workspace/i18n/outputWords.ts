// The few words an export writes itself (a chapter's number written out, "Contents",
// the title of an untitled book), in the book's language rather than the interface's.
// One file per language under output/; a book language without one borrows Turkish.

export interface OutputWords {
  contents: string;
  untitledBook: string;
  /** A chapter's heading, {n} being its number in words. */
  chapter: string;
  /** The numbers one to twenty as a chapter heading writes them; later chapters get digits. */
  numbers: readonly string[];
}

const tables = import.meta.glob<OutputWords>('./output/*.ts', { eager: true, import: 'words' });

/** The export words of a book language; languages without a table of their own write Turkish. */
export function outputWords(bookLang: string): OutputWords {
  return tables[`./output/${bookLang}.ts`] ?? tables['./output/tr.ts'];
}

/** "Chapter One", "Kapitel eins", "第一章", "الفصل الأول": the n-th chapter's heading in a book language. */
export function chapterHeading(n: number, bookLang: string): string {
  const words = outputWords(bookLang);
  const number = Number.isInteger(n) && n >= 1 && n <= words.numbers.length ? words.numbers[n - 1] : String(n);
  return words.chapter.replace('{n}', number);
}
