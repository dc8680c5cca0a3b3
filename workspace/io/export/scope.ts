// Which outline items an export covers: the manuscript, the manuscript with its
// notes under a part of their own, or the notes alone.
import { isNoteOrPlan } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';

export type ExportScope = 'book' | 'with' | 'notes';

export const EXPORT_SCOPES: readonly ExportScope[] = ['book', 'with', 'notes'];

/** Notes and the plan page travel together; trashed ones never leave the book. */
export function exportNotes(book: Book): BookItem[] {
  return book.items.filter((item) => item.trashed === undefined && isNoteOrPlan(item));
}

/** A copy of the book whose outline holds what the scope exports; the book itself is not touched. */
export function selectScope(book: Book, scope: ExportScope, notesTitle = 'Notes'): Book {
  const notes = exportNotes(book);
  if (scope === 'notes') return { ...book, items: notes };
  // Trashed items stay among the others; the section list skips them.
  const others = book.items.filter((item) => !isNoteOrPlan(item));
  if (scope === 'with' && notes.length > 0) {
    const part: BookItem = { id: 'notes', kind: 'part', title: notesTitle, body: '', updated: 0 };
    return { ...book, items: [...others, part, ...notes] };
  }
  return { ...book, items: others };
}
