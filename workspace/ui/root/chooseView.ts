// Which of the three views the root shows.
import { activeBook } from '../../model/helpers';
import type { Book, BookItem, WorkspaceState } from '../../model/types';

export type ViewChoice = { view: 'loading' } | { view: 'library' } | { view: 'book'; book: Book; item: BookItem };

export function chooseView(state: Pick<WorkspaceState, 'ready' | 'books' | 'activeBookId'>): ViewChoice {
  if (!state.ready) return { view: 'loading' };
  const book = activeBook(state);
  const item = book?.items.find((i) => i.id === book.activeId);
  if (!book || !item || item.kind !== 'chapter' || item.trashed !== undefined) return { view: 'library' };
  return { view: 'book', book, item };
}
