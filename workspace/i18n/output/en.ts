// Words an export writes in a book's own language (English).
import type { OutputWords } from '../outputWords';

export const words: OutputWords = {
  contents: 'Contents',
  untitledBook: 'Untitled book',
  length: 'about {words} words',
  chapter: 'Chapter {n}',
  numbers: ['One', 'Two', 'Three', 'Four', 'Five', 'Six', 'Seven', 'Eight', 'Nine', 'Ten', 'Eleven', 'Twelve', 'Thirteen', 'Fourteen', 'Fifteen', 'Sixteen', 'Seventeen', 'Eighteen', 'Nineteen', 'Twenty'],
};
