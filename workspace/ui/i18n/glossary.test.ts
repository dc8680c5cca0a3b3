import { beforeAll, describe, expect, it } from 'vitest';
import { forms, TERMS, type Glossary, type GlossaryTerm } from '../../i18n/glossary/terms';
import { UI_LANGUAGES } from '../../i18n/languages';
import { outputWords, type OutputWords } from '../../i18n/outputWords';
import { loadCatalogue, translate, type TextKey } from '../../i18n/translate';
import { loadTemplateTexts, tableLanguage } from '../../model/templates';
import { downloadNoticeTexts } from './screens/downloadNotice';
import { exportDialogTexts } from './screens/exportDialog';
import { libraryTexts } from './screens/library';

const glossaries = import.meta.glob<Glossary>(['../../i18n/glossary/*.ts', '!**/terms.ts'], { eager: true, import: 'glossary' });

/**
 * Where each term must appear beyond the interface and template places the template
 * glossary test holds: the words exports write, the export and download screens, and
 * the guides and notes that speak of a term. "ui." a main-table text, "tpl." a template
 * text, "out." an export word, else a screen table's text.
 */
const USES: Partial<Record<GlossaryTerm, readonly string[]>> = {
  book: ['out.untitledBook', 'ui.bookWords', 'ui.books'],
  chapter: ['out.chapter', 'ui.sidebar', 'tpl.catalogue.titles.chapterTwo', 'tpl.catalogue.titles.chapterThree'],
  draft: ['exportDialog.failed', 'downloadNotice.failed'],
  manuscript: ['exportDialog.intro'],
  character: ['tpl.notes.novella.characters.name', 'tpl.notes.sample:bavul.characters.name', 'tpl.notes.roman-yedi-merhale.characters.name'],
  protagonist: ['tpl.guides.ordinaryWorld', 'tpl.guides.crisis'],
  place: ['tpl.notes.roman-uc-perde.places.name', 'tpl.notes.roman-yedi-merhale.places.name'],
  reader: ['tpl.notes.rehber.reader.name'],
  heading: ['library.templateSub'],
  page: ['tpl.catalogue.titles.page', 'library.templateSub'],
  essay: ['tpl.catalogue.titles.essay1', 'tpl.catalogue.titles.essay6'],
  poem: ['tpl.catalogue.templates.siir.desc'],
};

/** A text by its place, the language's own (no fallback is looked at). */
async function textAt(lang: (typeof UI_LANGUAGES)[number]['code'], place: string): Promise<string> {
  const [source, ...rest] = place.split('.');
  const key = rest.join('.');
  if (source === 'ui') return translate(lang, key as TextKey);
  if (source === 'out') return String(outputWords(lang)[key as keyof OutputWords]);
  if (source === 'library') return String(libraryTexts[lang][key as 'local']);
  if (source === 'exportDialog') return exportDialogTexts[lang][key as 'intro'];
  if (source === 'downloadNotice') return downloadNoticeTexts[lang][key as 'failed'];
  expect(tableLanguage(lang), `no template tables in ${lang}`).toBe(lang);
  let value: unknown = await loadTemplateTexts(lang);
  for (const step of rest) value = (value as Record<string, unknown>)[step];
  return value as string;
}

beforeAll(async () => {
  for (const { code } of UI_LANGUAGES) await loadCatalogue(code);
});

describe.each(UI_LANGUAGES.map((l) => l.code))('the %s glossary', (lang) => {
  const glossary = () => {
    const words = glossaries[`../../i18n/glossary/${lang}.ts`];
    expect(words, `no glossary/${lang}.ts`).toBeDefined();
    return words;
  };

  it('names every term once, each with a word', () => {
    const words = glossary();
    expect(Object.keys(words).sort()).toEqual(Object.keys(TERMS).sort());
    for (const [term, entry] of Object.entries(words)) expect(forms(entry)[0]?.trim(), term).toBeTruthy();
  });

  it('is the word the exports, the export screens, the guides and the notes use', async () => {
    const words = glossary();
    const disagreements: string[] = [];
    for (const [term, places] of Object.entries(USES) as [GlossaryTerm, readonly string[]][]) {
      for (const place of places) {
        const text = await textAt(lang, place);
        const lower = text.toLocaleLowerCase(lang);
        if (!forms(words[term]).some((form) => lower.includes(form.toLocaleLowerCase(lang)))) disagreements.push(`${place} lacks ${term}: ${text}`);
      }
    }
    expect(disagreements).toEqual([]);
  });
});
