// The template tables of each language, fetched on first use: one module per
// language (texts/<language>/index.ts), found by its folder, so a new language
// is a new folder and nothing else.
import { fallbackLanguage } from '../../i18n/translate';
import type { TemplateTexts } from './textTypes';

const modules = import.meta.glob<{ texts: TemplateTexts }>('./texts/*/index.ts');
const cache = new Map<string, TemplateTexts>();

const moduleOf = (lang: string) => `./texts/${lang}/index.ts`;

/** The languages that have template tables of their own. */
export function templateLanguages(): string[] {
  return Object.keys(modules).map((path) => path.split('/')[2]);
}

/** The language whose tables serve an interface language: its own, else its fallback. */
export function tableLanguage(lang: string): string {
  return moduleOf(lang) in modules ? lang : fallbackLanguage(lang);
}

/** Completes once the tables serving the language are in the cache; a failed load leaves nothing behind. */
export async function loadTemplateTexts(lang: string): Promise<TemplateTexts> {
  const table = tableLanguage(lang);
  const known = cache.get(table);
  if (known) return known;
  const { texts } = await modules[moduleOf(table)]();
  cache.set(table, texts);
  return texts;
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
