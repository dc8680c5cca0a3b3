// The writing terms every language settles on once, so that "chapter" is one word
// across the interface, the templates and the exports. One file per language under
// glossary/; the tests hold the interface and template texts to it.

export const GLOSSARY_TERMS = [
  'book', 'part', 'chapter', 'scene', 'draft', 'manuscript', 'note', 'plan', 'summary', 'outline',
  'word', 'wordCount', 'guide', 'template', 'version', 'conflict', 'character', 'protagonist', 'place', 'plot',
  'dialogue', 'narrator', 'reader', 'title', 'heading', 'author', 'preface', 'introduction', 'conclusion', 'appendix',
  'references', 'glossary', 'contents', 'cover', 'page', 'spread', 'act', 'poem', 'verse', 'essay',
  'novel', 'novella', 'shortStory', 'library', 'bookmark', 'goal', 'export', 'publish', 'timeline', 'symbol',
] as const;

export type GlossaryTerm = (typeof GLOSSARY_TERMS)[number];

export interface GlossaryEntry {
  /** The word, as a dictionary lists it. */
  word: string;
  /** The beginnings its inflected forms share ("глав" for глава, главу, главы), when the word itself is not enough. */
  forms?: readonly string[];
}

export type Glossary = Readonly<Record<GlossaryTerm, GlossaryEntry>>;

/** Whether a text uses the term in one of its forms, letter case aside. */
export function usesTerm(text: string, entry: GlossaryEntry, locale: string): boolean {
  const lower = text.toLocaleLowerCase(locale);
  return (entry.forms ?? [entry.word]).some((form) => lower.includes(form.toLocaleLowerCase(locale)));
}
