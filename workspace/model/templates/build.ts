// Turning built-in content into book records.
import { isBookLanguage } from '../../i18n/languages';
import { guideHeading, newItem } from '../helpers';
import type { Book, BookItem } from '../types';
import { templateById, type BookTemplate, type OutlineEntry } from './catalogue';
import { MODEL_AUTHOR } from './credits';
import { notesFor } from './notes';
import type { SampleWork } from './samples';
import { fill, tableLanguage, templateTexts } from './textCache';
import type { TemplateTexts } from './textTypes';

export type TemplateBook = Pick<Book, 'items' | 'genre' | 'activeId' | 'lang'>;

/** The title of a part or chapter entry in one language's words. */
export function entryTitle(entry: Exclude<OutlineEntry, { kind: 'scene' }>, texts: TemplateTexts): string {
  return fill(texts.catalogue.titles[entry.title], { n: entry.n });
}

/** A template's name and description in one language's words. */
export function templateWords(template: BookTemplate, texts: TemplateTexts): { name: string; desc: string } {
  const words = texts.catalogue.templates[template.id as keyof TemplateTexts['catalogue']['templates']];
  return { name: words.name, desc: fill(words.desc, { author: MODEL_AUTHOR.name }) };
}

export function outlineItem(entry: OutlineEntry, texts: TemplateTexts, now: number): BookItem {
  if (entry.kind === 'scene') return { ...newItem('chapter', '', '', now), level: 2 };
  if (entry.kind === 'part') return newItem('part', entryTitle(entry, texts), '', now);
  return newItem('chapter', '', guideHeading(entryTitle(entry, texts), texts.guides[entry.guide]), now);
}

export function noteItems(key: string, texts: TemplateTexts, now: number): BookItem[] {
  return (notesFor(key, texts.notes) ?? []).map((n) => newItem('chapter', '__note__', guideHeading(n.name, n.text), now));
}

/**
 * The outline of a template in the interface language's words, or nothing for the
 * blank book, an unknown id, or while that language's tables have not arrived
 * (the template dialog waits for them before it offers a choice).
 */
export function templateBook(id: string, uiLang: string, now: number = Date.now()): TemplateBook | undefined {
  const texts = templateTexts(uiLang);
  if (!texts) return undefined;
  // Written in the interface language's words, the book is in that language, and so are its exports.
  const own = tableLanguage(uiLang) === uiLang && isBookLanguage(uiLang);
  return templateBookIn(id, texts, own ? uiLang : undefined, now);
}

/** The outline of a template in the given words; `lang` is the book's language when those words are its own. */
export function templateBookIn(id: string, texts: TemplateTexts, lang: string | undefined, now: number = Date.now()): TemplateBook | undefined {
  const template = templateById(id);
  if (!template || template.id === 'bos') return undefined;
  const items = [...template.items.map((e) => outlineItem(e, texts, now)), ...noteItems(id, texts, now)];
  const first = items.find((i) => i.kind === 'chapter');
  return { items, genre: template.genre, activeId: first?.id ?? '', ...(lang ? { lang } : {}) };
}

/**
 * Rewrites a freshly made book into a copy of a sample: the sample page first, then
 * the template outline and notes, all in Turkish whatever the interface language.
 * Needs the Turkish tables loaded; without them the copy holds the sample page alone.
 */
export function sampleCopy(book: Book, sample: SampleWork, author: string, now: number): Book {
  const page: BookItem = newItem('chapter', '', sample.body, now);
  const template = sample.template ? templateById(sample.template) : undefined;
  const texts = templateTexts('tr');
  const outline = template && texts ? template.items.map((e) => outlineItem(e, texts, now)) : [];
  const notes = texts ? noteItems(template ? template.id : `sample:${sample.id}`, texts, now) : [];
  const { template: _blank, ...rest } = book;
  return {
    ...rest,
    ...(template ? { template: template.id } : {}),
    genre: template?.genre ?? 'roman',
    items: [page, ...outline, ...notes],
    title: sample.title,
    author,
    lang: 'tr',
    activeId: page.id,
  };
}
