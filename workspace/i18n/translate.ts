// Interface texts by language, with the fallback rules between languages.
import { en, type TextKey, type UiTexts } from './texts-en';
import { tr } from './texts-tr';
import { isUiLanguage, type UiLanguage } from './languages';

export type { TextKey, UiTexts };

const catalogue = new Map<string, UiTexts>();

/** Each on-demand language lives in a module fetched at most once per page life. */
const loaders: Record<Exclude<UiLanguage, 'tr' | 'en'>, () => Promise<UiTexts>> = {
  ar: () => import('./catalogue-ar').then((m) => m.ar),
  ku: () => import('./catalogue-ku').then((m) => m.ku),
  ota: () => import('./catalogue-shared').then((m) => m.shared.ota),
  de: () => import('./catalogue-shared').then((m) => m.shared.de),
  fr: () => import('./catalogue-shared').then((m) => m.shared.fr),
  ru: () => import('./catalogue-shared').then((m) => m.shared.ru),
  ja: () => import('./catalogue-shared').then((m) => m.shared.ja),
};

export function fallbackLanguage(lang: string): 'tr' | 'en' {
  return lang === 'ota' || lang === 'ku' || lang === 'tr' ? 'tr' : 'en';
}

export function translate(lang: string, key: TextKey): string {
  if (lang === 'en') return en[key];
  if (lang === 'tr') return tr[key];
  const text = catalogue.get(lang)?.[key];
  if (text !== undefined) return text;
  return fallbackLanguage(lang) === 'tr' ? tr[key] : en[key];
}

export function isCatalogueLoaded(lang: string): boolean {
  return lang === 'tr' || lang === 'en' || catalogue.has(lang);
}

/** Completes once the language's texts are in the cache; a failed load leaves nothing behind. */
export async function loadCatalogue(lang: UiLanguage | string): Promise<void> {
  if (!isUiLanguage(lang) || lang === 'tr' || lang === 'en' || catalogue.has(lang)) return;
  const texts = await loaders[lang]();
  catalogue.set(lang, texts);
}

/**
 * A screen table always carries Turkish and English, the two languages every
 * other one falls back to; the rest are optional.
 */
export type ScreenTable<T> = { tr: T; en: T } & Partial<Record<UiLanguage, T>>;

/** Which entry of a screen table serves a language. */
export function pickScreenTable(lang: string, table: Partial<Record<UiLanguage, unknown>>): UiLanguage {
  if (isUiLanguage(lang) && table[lang] !== undefined) return lang;
  return fallbackLanguage(lang);
}

/** The entry of a screen table that serves a language. */
export function screenTexts<T>(lang: string, table: ScreenTable<T>): T {
  return table[pickScreenTable(lang, table)]!;
}
