// The template tables of each language, fetched on first use: one module per
// language (texts/<language>/index.ts), found by its folder, so a new language
// is a new folder and nothing else.
import { keepTemplateTexts, knowTemplateLanguages, tableLanguage, templateTexts } from './textCache';
import type { TemplateTexts } from './textTypes';

const modules = import.meta.glob<{ texts: TemplateTexts }>('./texts/*/index.ts');
const languageOf = (path: string) => path.split('/')[2];
knowTemplateLanguages(Object.keys(modules).map(languageOf));

/** The languages that have template tables of their own. */
export function templateLanguages(): string[] {
  return Object.keys(modules).map(languageOf);
}

/** Completes once the tables serving the language are in the cache; a failed load leaves nothing behind. */
export async function loadTemplateTexts(lang: string): Promise<TemplateTexts> {
  const known = templateTexts(lang);
  if (known) return known;
  const table = tableLanguage(lang);
  const { texts } = await modules[`./texts/${table}/index.ts`]();
  keepTemplateTexts(table, texts);
  return texts;
}
