// Turning built-in content into book records.
import { isTurkishGroup } from '../../i18n/languages';
import { guideHeading, isNoteOrPlan, newItem } from '../helpers';
import type { Book, BookItem } from '../types';
import { templateById, type OutlineEntry } from './catalogue';
import { guideFor } from './guides';
import { notesFor, type TemplateNote } from './notes';
import type { SampleWork } from './samples';

export type TemplateBook = Pick<Book, 'items' | 'genre' | 'activeId'>;

/** 0 for Turkish, 1 for English: Turkish-group interface languages get the Turkish texts. */
export type LangIndex = 0 | 1;

export function langIndex(uiLang: string): LangIndex {
  return isTurkishGroup(uiLang) ? 0 : 1;
}

function chapterBody(title: readonly [string, string], x: LangIndex): string {
  return guideHeading(title[x], guideFor(title[0])?.[x]);
}

export function outlineItem(entry: OutlineEntry, x: LangIndex, now: number): BookItem {
  if (entry.kind === 'part') return newItem('part', entry.title[x], '', now);
  if (entry.kind === 'scene') return { ...newItem('chapter', '', '', now), level: 2 };
  return newItem('chapter', '', chapterBody(entry.title, x), now);
}

export function noteItems(notes: readonly TemplateNote[] | undefined, x: LangIndex, now: number): BookItem[] {
  return (notes ?? []).map((n) => newItem('chapter', '__note__', guideHeading(n.name[x], n.text[x]), now));
}

/** The outline of a template in the interface language; the blank book is not a template outline. */
export function templateBook(id: string, uiLang: string, now: number = Date.now()): TemplateBook | undefined {
  const template = templateById(id);
  if (!template || template.id === 'bos') return undefined;
  const x = langIndex(uiLang);
  const items = [...template.items.map((e) => outlineItem(e, x, now)), ...noteItems(notesFor(id), x, now)];
  const first = items.find((i) => i.kind === 'chapter');
  return { items, genre: template.genre, activeId: first?.id ?? '' };
}

/**
 * Rewrites a freshly made book into a copy of a sample: the sample page first, then
 * the template outline and notes, all in Turkish whatever the interface language.
 */
export function sampleCopy(book: Book, sample: SampleWork, now: number): Book {
  const page: BookItem = newItem('chapter', '', sample.body, now);
  const template = sample.template ? templateById(sample.template) : undefined;
  let outline: BookItem[] = [];
  if (template) {
    const entries = template.items;
    const rewritten = book.items.filter((i) => !isNoteOrPlan(i));
    outline = rewritten.map((item, at) => {
      const entry = entries[at];
      if (!entry) return item;
      if (entry.kind === 'part') return { ...item, title: entry.title[0] };
      if (entry.kind === 'scene') return { ...item, title: '', body: '' };
      return { ...item, title: '', body: chapterBody(entry.title, 0) };
    });
  }
  const notes = noteItems(notesFor(template ? template.id : `sample:${sample.id}`), 0, now);
  return {
    ...book,
    items: [page, ...outline, ...notes],
    title: sample.title,
    author: sample.author,
    lang: 'tr',
    activeId: page.id,
  };
}
