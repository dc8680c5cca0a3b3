// The language every export is written in: the book's own when it is a book
// language, else Turkish. The interface language plays no part.
import type { Book } from '../../model/types';
import { bookLangTag, bookLanguageEntry, isBookLanguage } from '../../i18n/languages';

export interface ExportLanguage {
  code: string;
  tag: string;
  rtl: boolean;
}

export function exportLanguage(book: Pick<Book, 'lang'>): ExportLanguage {
  const code = isBookLanguage(book.lang) ? book.lang! : 'tr';
  return { code, tag: bookLangTag(code), rtl: bookLanguageEntry(code).rtl };
}

export const direction = (language: ExportLanguage) => (language.rtl ? 'rtl' : 'ltr');
