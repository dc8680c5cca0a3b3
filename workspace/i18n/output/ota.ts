// Words an export writes in a book's own language (Ottoman Turkish).
import type { OutputWords } from '../outputWords';

export const words: OutputWords = {
  contents: 'فهرست',
  untitledBook: 'اسمسز كتاب',
  length: 'تخميناً {words} كلمه',
  chapter: '{n} فصل',
  numbers: ['برنجى', 'ايكنجى', 'اوچنجى', 'دردنجى', 'بشنجى', 'آلتنجى', 'يدنجى', 'سكزنجى', 'طقوزنجى', 'اوننجى', 'اون برنجى', 'اون ايكنجى', 'اون اوچنجى', 'اون دردنجى', 'اون بشنجى', 'اون آلتنجى', 'اون يدنجى', 'اون سكزنجى', 'اون طقوزنجى', 'يگرمنجى'],
};
