import { beforeAll, describe, expect, it } from 'vitest';
import { forms, type Glossary, type GlossaryTerm } from '../../i18n/glossary/terms';
import type { UiTexts } from '../../i18n/translate';
import { libraryTexts } from '../../ui/i18n/screens/library';
import { twoDevicesTexts } from '../../ui/i18n/screens/twoDevices';
import { loadTemplateTexts } from './texts';

const glossaries = import.meta.glob<{ glossary: Glossary }>('../../i18n/glossary/*.ts', { eager: true });
const interfaces = import.meta.glob<Record<string, UiTexts>>('../../i18n/texts-*.ts', { eager: true });

/** The languages with a glossary, each with its glossary. */
const languages = Object.entries(glossaries)
  .filter(([, m]) => 'glossary' in m)
  .map(([path, m]) => [path.replace(/^.*\/(\w+)\.ts$/, '$1'), m.glossary] as const);

/** Where each term must be the glossary's word: interface keys, library and sync screen keys, and template paths. */
const PLACES: Partial<Record<GlossaryTerm, readonly string[]>> = {
  chapter: [
    'ui.addChapter', 'ui.newChapter', 'ui.prevChapter', 'ui.nextChapter', 'ui.untitled', 'ui.toChapter', 'ui.chapterWords',
    'ui.conflictHint', 'ui.planOutline', 'twoDevices.orderChanged', 'templates.catalogue.titles.chapterOne', 'templates.catalogue.titles.chapterFour',
  ],
  part: ['ui.addPart', 'ui.newPart', 'ui.noParts'],
  act: ['templates.catalogue.titles.act', 'templates.catalogue.templates.oyun.desc'],
  note: ['ui.notes', 'ui.newNote', 'ui.exportWithNotes', 'ui.exportNotesOnly'],
  book: ['ui.untitledBook', 'ui.otherBooks', 'ui.editBook', 'templates.catalogue.templates.bos.name'],
  draft: ['ui.publishNote', 'library.local'],
  summary: ['ui.plan', 'ui.planSummary'],
  outline: ['ui.planOutline'],
  version: ['ui.history', 'ui.snapshot', 'ui.noVersions', 'ui.conflictHint'],
  template: ['ui.pickTemplate', 'library.templateSub'],
  word: ['ui.words'],
  conflictCopy: ['ui.conflictCopy'],
  conflict: ['templates.catalogue.titles.conflict'],
  library: ['ui.library'],
  sample: ['library.sample', 'library.kinds.textbook', 'library.kinds.article'],
  novel: ['ui.genreRoman', 'templates.catalogue.templates.roman-uc-perde.name'],
  novella: ['ui.genreNovella', 'templates.catalogue.templates.novella.name'],
  shortStory: ['ui.genreHikaye', 'templates.catalogue.templates.hikaye.name'],
  preface: ['templates.catalogue.titles.preface'],
  introduction: ['templates.catalogue.titles.introduction'],
  conclusion: ['templates.catalogue.titles.conclusion'],
  references: ['templates.catalogue.titles.references'],
  appendix: ['templates.catalogue.titles.appendices'],
  glossary: ['templates.catalogue.titles.glossary'],
  character: ['templates.notes.roman-uc-perde.characters.name'],
  timeline: ['templates.notes.roman-yedi-merhale.timeline.name'],
  symbol: ['templates.notes.roman-yedi-merhale.symbols.name'],
  poem: ['templates.catalogue.titles.poem'],
  export: ['ui.export'],
  author: ['ui.author'],
  heading: ['ui.h1', 'ui.h2', 'ui.h3'],
  title: ['ui.title'],
  protagonist: ['templates.guides.incitingIncident', 'templates.guides.climax'],
  reader: ['templates.guides.preface', 'templates.guides.closing'],
  scene: ['ui.addScene', 'ui.newScene', 'ui.untitledScene', 'ui.toScene', 'ui.genreHint'],
  publish: ['ui.publish'],
};

/** Terms whose English word, wherever it stands in a template text, asks for the glossary's word there too. */
const FOLLOWED: readonly [GlossaryTerm, RegExp, readonly string[]][] = [
  ['chapter', /\bchapters?\b/i, []],
  // A play's scenes take the theatre's word in some languages.
  ['scene', /\bscenes?\b/i, ['catalogue.titles.scene', 'catalogue.templates.oyun.desc']],
  ['book', /\bbooks?\b/i, []],
];

function flatten(value: unknown, path: string, out = new Map<string, string>()): Map<string, string> {
  if (typeof value === 'string') return out.set(path, value);
  for (const [key, inner] of Object.entries(value as object)) flatten(inner, `${path}.${key}`, out);
  return out;
}

const english = new Map<string, string>();
beforeAll(async () => {
  flatten(await loadTemplateTexts('en'), 'templates', english);
});

async function textsOf(lang: string): Promise<Map<string, string>> {
  const ui = Object.values(interfaces).map((m) => m[lang]).find(Boolean);
  const texts = flatten(ui, 'ui');
  flatten(libraryTexts[lang as keyof typeof libraryTexts], 'library', texts);
  flatten(twoDevicesTexts[lang as keyof typeof twoDevicesTexts], 'twoDevices', texts);
  return flatten(await loadTemplateTexts(lang), 'templates', texts);
}

const uses = (text: string, word: readonly string[], lang: string) =>
  word.some((w) => text.toLocaleLowerCase(lang).includes(w.toLocaleLowerCase(lang)));

describe.each(languages)('the %s glossary', (lang, glossary) => {
  it('names every term, none empty', () => {
    for (const [term, entry] of Object.entries(glossary)) expect(forms(entry)[0]?.trim(), term).toBeTruthy();
  });

  it('is the word the interface and the templates use', async () => {
    const texts = await textsOf(lang);
    const disagreements = Object.entries(PLACES).flatMap(([term, paths]) =>
      paths
        .filter((p) => !uses(texts.get(p) ?? '', forms(glossary[term as GlossaryTerm]), lang))
        .map((p) => `${term} → ${p}: ${texts.get(p)}`),
    );
    expect(disagreements).toEqual([]);
  });

  it('is the word wherever the English template text says chapter, scene or book', async () => {
    const texts = await textsOf(lang);
    const disagreements = FOLLOWED.flatMap(([term, english_, except]) =>
      [...english]
        .filter(([p, text]) => english_.test(text) && !except.includes(p.slice('templates.'.length)))
        .filter(([p]) => !uses(texts.get(p) ?? '', forms(glossary[term]), lang))
        .map(([p]) => `${term} → ${p}: ${texts.get(p)}`),
    );
    expect(disagreements).toEqual([]);
  });
});
