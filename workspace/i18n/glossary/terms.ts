// The writing terms each language settles on one word for, so that the interface,
// the template names, the outline titles and the guides all say "chapter" alike.

/** What each term means (in English), so a translator knows which sense to fix. */
export const TERMS = {
  book: 'a book on the shelf, the whole work',
  part: 'a part of a book, holding chapters',
  chapter: 'a chapter of a book',
  scene: 'a scene inside a chapter of prose',
  act: 'an act of a play',
  draft: 'unpublished writing that stays with the writer',
  manuscript: 'the text of the book itself, as against notes and plan',
  note: 'a note beside the manuscript (characters, places, sources)',
  summary: 'the one-paragraph summary of the book',
  plan: 'the page that holds summary and outline',
  outline: 'what happens chapter by chapter',
  word: 'the unit words are counted in',
  guide: 'the short writing advice under a chapter heading',
  template: 'a ready structure a new book starts from',
  version: 'a saved state of a chapter or book',
  conflict: 'the clash of wants that drives a story',
  conflictCopy: 'the second text kept when two devices changed the same chapter',
  title: "a book's or chapter's title",
  heading: 'a heading inside the text',
  page: 'a page (of a picture book, of the web)',
  author: 'who wrote the book',
  reader: 'who reads the book',
  character: 'a person in a story',
  protagonist: 'the main character',
  place: 'a place where a story happens',
  symbol: 'an object or image that carries a meaning',
  timeline: 'the order and dates of events',
  preface: 'the writer’s short word before the book',
  introduction: 'the opening chapter of a non-fiction or academic work',
  conclusion: 'the closing chapter of a non-fiction or academic work',
  references: 'the list of sources cited',
  appendix: 'material put after the main text',
  glossary: "a book's list of terms and their definitions",
  library: 'the screen of all the writer’s books',
  sample: 'a sample work one can open a copy of',
  novel: 'a novel (the genre)',
  novella: 'a novella (the genre)',
  shortStory: 'a short story (the genre)',
  poem: 'a poem',
  essay: 'an essay',
  export: 'writing a book out as a file',
  publish: 'putting a text on a public page',
} as const;

export type GlossaryTerm = keyof typeof TERMS;

/**
 * A language's word for every term: the word itself, or the word followed by the
 * other forms the texts may use for it (plural, with article, in compounds).
 */
export type Glossary = Readonly<Record<GlossaryTerm, string | readonly string[]>>;

/** Every form of a glossary entry, the word first. */
export const forms = (entry: string | readonly string[]): readonly string[] =>
  typeof entry === 'string' ? [entry] : entry;
