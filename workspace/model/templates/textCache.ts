// The template words that have arrived, by language. Fetching them is the loader's
// business (texts.ts); this module only keeps them, so the model can build books
// from them without pulling in the loader.
import { fallbackLanguage } from '../../i18n/translate';
import type { TemplateTexts } from './textTypes';

const cache = new Map<string, TemplateTexts>();
const languages = new Set<string>();

/** The loader names the languages that have tables of their own. */
export function knowTemplateLanguages(codes: Iterable<string>): void {
  for (const code of codes) languages.add(code);
}

export function keepTemplateTexts(lang: string, texts: TemplateTexts): void {
  cache.set(lang, texts);
}

/** The language whose tables serve an interface language: its own, else its fallback. */
export function tableLanguage(lang: string): string {
  return languages.has(lang) ? lang : fallbackLanguage(lang);
}

/** The loaded tables that serve a language, if they have arrived. */
export function templateTexts(lang: string): TemplateTexts | undefined {
  return cache.get(tableLanguage(lang));
}

/** Only the language's own tables, never a fallback: for words that must not switch language. */
export function ownTemplateTexts(lang: string): TemplateTexts | undefined {
  return tableLanguage(lang) === lang ? cache.get(lang) : undefined;
}

/** Puts values into a text's {name} places; a place without a value stays as written. */
export function fill(text: string, values: Readonly<Record<string, string | undefined>>): string {
  return text.replace(/\{(\w+)\}/g, (place, name: string) => values[name] ?? place);
}
