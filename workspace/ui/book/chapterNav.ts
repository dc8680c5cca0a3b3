// The neighbours that "Previous chapter" and "Next chapter" lead to: among the
// notes and the plan when one of those is open, else among the manuscript's
// chapters, scenes and conflict copies.
import { isNoteOrPlan, liveItems, manuscriptItems } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';

export interface Neighbours {
  previous?: BookItem;
  next?: BookItem;
}

export function neighbours(book: Book, active: BookItem): Neighbours {
  const sequence = isNoteOrPlan(active)
    ? liveItems(book).filter(isNoteOrPlan)
    : manuscriptItems(book).filter((item) => item.kind === 'chapter');
  const at = sequence.findIndex((item) => item.id === active.id);
  if (at < 0) return {};
  return { previous: sequence[at - 1], next: sequence[at + 1] };
}
