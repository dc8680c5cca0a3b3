// Which media blobs a Workspace names, and which a committed write stopped
// naming: a blob is deleted only once no stored record points at it.
import type { Book, Workspace } from './types';

function addBookMedia(book: unknown, into: Set<string>): void {
  if (typeof book !== 'object' || book === null) return;
  const { cover, items } = book as Partial<Book>;
  if (typeof cover?.id === 'string') into.add(cover.id);
  if (!Array.isArray(items)) return;
  for (const item of items) {
    const audio = (item as { audio?: { id?: unknown } } | null)?.audio;
    if (typeof audio?.id === 'string') into.add(audio.id);
  }
}

/** Media ids named by any book of a Workspace-shaped value; unknown shapes name none. */
export function mediaOf(ws: unknown, into: Set<string> = new Set()): Set<string> {
  const books = (ws as { books?: unknown } | null)?.books;
  if (Array.isArray(books)) for (const book of books) addBookMedia(book, into);
  return into;
}

/** Media named by the books a change replaced or removed and by none of the books that replaced them. */
export function droppedMedia(before: Workspace | null, after: Workspace): string[] {
  if (!before || before.books === after.books) return [];
  const kept = new Set(after.books);
  const old = new Set(before.books);
  const was = new Set<string>();
  const now = new Set<string>();
  for (const book of before.books) if (!kept.has(book)) addBookMedia(book, was);
  for (const book of after.books) if (!old.has(book)) addBookMedia(book, now);
  return [...was].filter((id) => !now.has(id));
}
