// The bookmark's position, offered the first time the bookmarked item is shown for
// its book while the program runs, and not again.
import { useEffect } from 'react';
import { useStore } from 'zustand';
import type { Book, BookItem } from '../../model/types';
import { viewState } from '../root/viewState';

export function useBookmarkOnce(book: Book, item: BookItem): number | undefined {
  const applied = useStore(viewState, (v) => v.bookmarksApplied);
  const due = book.mark?.item === item.id && !applied.has(book.id);
  useEffect(() => {
    if (due) viewState.setState({ bookmarksApplied: new Set(applied).add(book.id) });
  }, [due, applied, book.id]);
  return due ? book.mark!.pos : undefined;
}
