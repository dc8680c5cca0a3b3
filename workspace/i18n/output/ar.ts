// Words an export writes in a book's own language (Arabic).
import type { OutputWords } from '../outputWords';

export const words: OutputWords = {
  contents: 'المحتويات',
  untitledBook: 'كتاب بلا عنوان',
  length: 'نحو {words} كلمة',
  chapter: 'الفصل {n}',
  numbers: ['الأول', 'الثاني', 'الثالث', 'الرابع', 'الخامس', 'السادس', 'السابع', 'الثامن', 'التاسع', 'العاشر', 'الحادي عشر', 'الثاني عشر', 'الثالث عشر', 'الرابع عشر', 'الخامس عشر', 'السادس عشر', 'السابع عشر', 'الثامن عشر', 'التاسع عشر', 'العشرون'],
};
