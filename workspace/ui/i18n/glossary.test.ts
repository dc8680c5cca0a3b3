import { beforeAll, describe, expect, it } from 'vitest';
import { GLOSSARY_TERMS, usesTerm, type Glossary, type GlossaryTerm } from '../../i18n/glossary';
import { UI_LANGUAGES } from '../../i18n/languages';
import { outputWords, type OutputWords } from '../../i18n/outputWords';
import { loadCatalogue, translate, type TextKey } from '../../i18n/translate';
import { loadTemplateTexts, tableLanguage } from '../../model/templates';
import { downloadNoticeTexts } from './screens/downloadNotice';
import { exportDialogTexts } from './screens/exportDialog';
import { libraryTexts } from './screens/library';

const glossaries = import.meta.glob<Glossary>('../../i18n/glossary/*.ts', { eager: true, import: 'glossary' });

/**
 * Where each term must appear, in every language: "ui." a main-table text, "tpl." a
 * template text, "out." an export word, or a screen table's text. Terms without a place
 * here are in the glossary for translators and for the guides' prose.
 */
const USES: Partial<Record<GlossaryTerm, readonly string[]>> = {
  book: ['ui.untitledBook', 'ui.bookWords', 'ui.books', 'ui.otherBooks', 'out.untitledBook'],
  part: ['ui.addPart', 'ui.newPart', 'ui.noParts'],
  chapter: [
    'ui.addChapter', 'ui.newChapter', 'ui.prevChapter', 'ui.nextChapter', 'ui.untitled', 'ui.toChapter', 'ui.chapterWords',
    'ui.planOutline', 'ui.conflictHint', 'ui.sidebar', 'out.chapter',
    'tpl.catalogue.titles.chapterOne', 'tpl.catalogue.titles.chapterTwo', 'tpl.catalogue.titles.chapterThree', 'tpl.catalogue.titles.chapterFour',
  ],
  scene: ['ui.addScene', 'ui.newScene', 'ui.untitledScene', 'ui.toScene', 'tpl.catalogue.titles.scene'],
  draft: ['exportDialog.failed', 'downloadNotice.failed', 'library.local'],
  manuscript: ['exportDialog.intro'],
  note: ['ui.notes', 'ui.newNote', 'ui.exportWithNotes', 'ui.exportNotesOnly'],
  plan: ['ui.plan'],
  summary: ['ui.planSummary', 'ui.plan'],
  word: ['ui.words'],
  wordCount: ['ui.planGuide'],
  template: ['ui.pickTemplate', 'library.templateSub'],
  version: ['ui.history', 'ui.snapshot', 'ui.noVersions', 'ui.conflictHint'],
  conflict: ['tpl.catalogue.titles.conflict', 'tpl.guides.climax'],
  character: ['tpl.notes.roman-uc-perde.characters.name', 'tpl.notes.novella.characters.name', 'tpl.notes.sample:bavul.characters.name'],
  protagonist: ['tpl.guides.ordinaryWorld'],
  place: ['tpl.notes.roman-uc-perde.places.name', 'tpl.notes.roman-yedi-merhale.places.name'],
  dialogue: ['tpl.guides.scene'],
  reader: ['tpl.notes.rehber.reader.name'],
  title: ['ui.title', 'tpl.catalogue.titles.title'],
  heading: ['library.templateSub'],
  author: ['ui.author'],
  preface: ['tpl.catalogue.titles.preface'],
  introduction: ['tpl.catalogue.titles.introduction'],
  conclusion: ['tpl.catalogue.titles.conclusion'],
  appendix: ['tpl.catalogue.titles.appendices'],
  references: ['tpl.catalogue.titles.references'],
  glossary: ['tpl.catalogue.titles.glossary'],
  contents: ['ui.contents', 'out.contents'],
  cover: ['ui.coverTitle', 'ui.uploadCover'],
  page: ['tpl.catalogue.titles.page'],
  spread: ['tpl.guides.page'],
  act: ['tpl.catalogue.titles.act', 'tpl.catalogue.templates.roman-uc-perde.name'],
  poem: ['tpl.catalogue.titles.poem'],
  essay: ['tpl.catalogue.titles.essay1', 'tpl.catalogue.templates.deneme-kitabi.desc'],
  novel: ['ui.genreRoman', 'tpl.catalogue.templates.roman-uc-perde.name'],
  novella: ['ui.genreNovella', 'tpl.catalogue.templates.novella.name'],
  shortStory: ['ui.genreHikaye', 'tpl.catalogue.templates.hikaye.name'],
  library: ['ui.library'],
  bookmark: ['ui.bookmarkSet', 'ui.bookmarkGo'],
  goal: ['ui.goal', 'ui.stats'],
  export: ['ui.export'],
  publish: ['ui.publish'],
  timeline: ['tpl.notes.roman-yedi-merhale.timeline.name'],
  symbol: ['tpl.notes.roman-yedi-merhale.symbols.name'],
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
    expect(Object.keys(words).sort()).toEqual([...GLOSSARY_TERMS].sort());
    for (const term of GLOSSARY_TERMS) expect(words[term].word.trim(), term).not.toBe('');
  });

  it('is the word the interface, the templates and the exports use', async () => {
    const words = glossary();
    const disagreements: string[] = [];
    for (const [term, places] of Object.entries(USES) as [GlossaryTerm, readonly string[]][]) {
      for (const place of places) {
        const text = await textAt(lang, place);
        if (!usesTerm(text, words[term], lang)) disagreements.push(`${place} lacks ${term} "${words[term].word}": ${text}`);
      }
    }
    expect(disagreements).toEqual([]);
  });
});
