// The shape every language's template tables must have: the English tables are the
// reference, so a missing or misspelt key in another language fails to compile.
import type { catalogue } from './texts/en/catalogue';
import type { guides } from './texts/en/guides';
import type { notes } from './texts/en/notes';

type Texts<T> = { readonly [K in keyof T]: T[K] extends string ? string : Texts<T[K]> };

export type CatalogueTexts = Texts<typeof catalogue>;
export type GuideTexts = Texts<typeof guides>;
export type NoteTexts = Texts<typeof notes>;

export type TitleKey = keyof CatalogueTexts['titles'];
export type GuideKey = keyof GuideTexts;

/** Everything one language says about templates: names, outline titles, guides and notes. */
export interface TemplateTexts {
  catalogue: CatalogueTexts;
  guides: GuideTexts;
  notes: NoteTexts;
}
