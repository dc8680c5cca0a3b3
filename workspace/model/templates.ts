// Book templates: the outline a new book starts from.
import type { Book } from './types';

export type TemplateBook = Pick<Book, 'items' | 'genre' | 'activeId'>;

/** The outline of a template in the given interface language, or undefined for an unknown id. */
export function templateBook(_id: string, _lang: string): TemplateBook | undefined {
  return undefined;
}
