// Opening an editable copy of a sample work on the writer's own shelf.
import { replaceBook } from '../records';
import type { WorkspaceStore } from '../store';
import { sampleCopy } from './build';
import type { SampleWork } from './samples';

/** Makes and opens the copy; returns the new book's id. */
export function openSampleCopy(store: WorkspaceStore, sample: SampleWork, now: () => number = Date.now): string {
  const id = store.getState().addBook(sample.template);
  store.patch((s) => ({ books: replaceBook(s.books, id, (book) => sampleCopy(book, sample, now())) }));
  return id;
}
