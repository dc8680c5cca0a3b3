// Which notes a template (or a sample work without one, under "sample:" and its id)
// adds beside the manuscript, in order. Their names and texts are in the text tables.
import type { NoteTexts } from './textTypes';

type NoteOwner = keyof NoteTexts;

export const TEMPLATE_NOTES: { readonly [O in NoteOwner]: readonly (keyof NoteTexts[O])[] } = {
  'roman-yedi-merhale': ['wayfarer', 'need', 'characters', 'places', 'symbols', 'timeline'],
  'roman-uc-perde': ['characters', 'places'],
  'ders-kitabi': ['student', 'curriculum', 'terms', 'pictures'],
  rehber: ['reader', 'examples', 'sources'],
  makale: ['question', 'reading', 'data', 'journal'],
  'sample:bavul': ['characters', 'places', 'symbols'],
  'sample:mercedes': ['characters', 'places', 'timeline'],
  novella: ['characters'],
};

export interface TemplateNote {
  name: string;
  text: string;
}

/** The notes of a template id or of "sample:" and a sample id, in one language's words. */
export function notesFor(key: string, texts: NoteTexts): TemplateNote[] | undefined {
  if (!Object.prototype.hasOwnProperty.call(TEMPLATE_NOTES, key)) return undefined;
  const owner = key as NoteOwner;
  const words = texts[owner] as Readonly<Record<string, TemplateNote>>;
  return TEMPLATE_NOTES[owner].map((id) => words[id as string]);
}
