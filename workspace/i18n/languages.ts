// The two language lists: interface languages and the writing languages of books.

export const UI_LANGUAGES = [
  { code: 'ar', name: 'العربية', rtl: true, turkishGroup: false },
  { code: 'ota', name: 'لسان عثمانى', rtl: true, turkishGroup: true },
  { code: 'tr', name: 'Türkçe', rtl: false, turkishGroup: true },
  { code: 'ku', name: 'Kurmancî', rtl: false, turkishGroup: true },
  { code: 'en', name: 'English', rtl: false, turkishGroup: false },
  { code: 'de', name: 'Deutsch', rtl: false, turkishGroup: false },
  { code: 'fr', name: 'Français', rtl: false, turkishGroup: false },
  { code: 'ru', name: 'Русский', rtl: false, turkishGroup: false },
  { code: 'ja', name: '日本語', rtl: false, turkishGroup: false },
] as const;

export type UiLanguage = (typeof UI_LANGUAGES)[number]['code'];

export interface BookLanguageEntry {
  code: string;
  name: string;
  trName: string;
  enName: string;
  rtl: boolean;
  speech?: string;
  tag: string;
}

export const BOOK_LANGUAGES: readonly BookLanguageEntry[] = [
  { code: 'ar', name: 'العربية', trName: 'Arapça', enName: 'Arabic', rtl: true, speech: 'ar-SA', tag: 'ar' },
  { code: 'ota', name: 'لسان عثمانى', trName: 'Osmanlıca (Arap harfli)', enName: 'Ottoman Turkish', rtl: true, tag: 'ota-Arab' },
  { code: 'tr', name: 'Türkçe', trName: 'Türkçe', enName: 'Turkish', rtl: false, speech: 'tr-TR', tag: 'tr' },
  { code: 'en', name: 'English', trName: 'İngilizce', enName: 'English', rtl: false, speech: 'en-US', tag: 'en' },
  { code: 'de', name: 'Deutsch', trName: 'Almanca', enName: 'German', rtl: false, speech: 'de-DE', tag: 'de' },
  { code: 'fr', name: 'Français', trName: 'Fransızca', enName: 'French', rtl: false, speech: 'fr-FR', tag: 'fr' },
  { code: 'ru', name: 'Русский', trName: 'Rusça', enName: 'Russian', rtl: false, speech: 'ru-RU', tag: 'ru' },
  { code: 'ja', name: '日本語', trName: 'Japonca', enName: 'Japanese', rtl: false, speech: 'ja-JP', tag: 'ja' },
  { code: 'ku', name: 'Kurdî (Kurmancî)', trName: 'Kürtçe — Kurmancî (Latin)', enName: 'Kurdish — Kurmanji (Latin)', rtl: false, tag: 'ku-Latn' },
  { code: 'zza', name: 'Zazakî (Kırmancki)', trName: 'Zazaca (Kırmancki / Dimilkî)', enName: 'Zazaki', rtl: false, tag: 'zza' },
];

export function isUiLanguage(code: unknown): code is UiLanguage {
  return typeof code === 'string' && UI_LANGUAGES.some((l) => l.code === code);
}

export function isRtl(code: string): boolean {
  return UI_LANGUAGES.find((l) => l.code === code)?.rtl ?? false;
}

export function isTurkishGroup(code: string): boolean {
  return code === 'tr' || code === 'ota' || code === 'ku';
}

/** A plain prefix test in list order, so "pt-BR" falls through to English. */
export function detectUiLanguage(tag: string | undefined | null): UiLanguage {
  const lower = (tag ?? '').toLowerCase();
  return UI_LANGUAGES.find((l) => lower.startsWith(l.code))?.code ?? 'en';
}

export function langFromQuery(search: string): UiLanguage | undefined {
  const value = new URLSearchParams(search).get('lang');
  return isUiLanguage(value) ? value : undefined;
}

export function isBookLanguage(code: unknown): boolean {
  return typeof code === 'string' && BOOK_LANGUAGES.some((l) => l.code === code);
}

export function bookLanguageEntry(code: string): BookLanguageEntry {
  return BOOK_LANGUAGES.find((l) => l.code === code) ?? BOOK_LANGUAGES.find((l) => l.code === 'tr')!;
}

/** The writing language of a book: its own, else the interface language, else Turkish. */
export function bookLanguage(book: { lang?: string }, uiLang: string): string {
  if (isBookLanguage(book.lang)) return book.lang!;
  if (isBookLanguage(uiLang)) return uiLang;
  return 'tr';
}

export function bookLangTag(code: string): string {
  if (code === 'ota') return 'ota-Arab';
  if (code === 'ku') return 'ku-Latn';
  return code;
}

/** How the book details list names a writing language: its own name and, after a dash, its Turkish or English name. */
export function bookLanguageLabel(code: string, uiLang: string): string {
  const entry = bookLanguageEntry(code);
  return `${entry.name} — ${isTurkishGroup(uiLang) ? entry.trName : entry.enName}`;
}
