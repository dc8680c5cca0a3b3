// The offer to bring guest books into the signed-in account: found after a
// sign-in on this device, and on demand from the account dialog.
import { createStore } from 'zustand/vanilla';
import { booksToOffer, copyGuestBook } from '../../model/guestBooks';
import type { Book } from '../../model/types';
import { mediaStore, ownerGeneration, readOwner, readVersions, workspaceStore } from '../../model/workspace';

export const guestOffer = createStore<{ books: Book[]; open: boolean }>()(() => ({ books: [], open: false }));

/** The guest's books the signed-in account lacks; none when nobody is signed in or the owner changes meanwhile. */
export async function findGuestBooks(): Promise<Book[]> {
  const account = workspaceStore.getState().account?.id;
  const generation = ownerGeneration();
  if (!account) return [];
  const guest = await readOwner(null).catch(() => null);
  const now = workspaceStore.getState();
  if (!guest || generation !== ownerGeneration() || now.account?.id !== account) return [];
  return booksToOffer(guest.books, now.books);
}

/** Opens the offer when there is anything to offer. */
export async function offerGuestBooks(): Promise<void> {
  const books = await findGuestBooks();
  if (books.length > 0) guestOffer.setState({ books, open: true });
}

export const closeGuestOffer = () => guestOffer.setState({ books: [], open: false });

/** Copies the books into the account's library, first on the shelf; false when the owner changed meanwhile. */
export async function addGuestBooks(books: Book[]): Promise<boolean> {
  const account = workspaceStore.getState().account?.id;
  const generation = ownerGeneration();
  const copies: Book[] = [];
  for (const book of books) {
    const versions = async (item: Book['items'][number]) => (await readVersions(book.id, item, { owner: null, limit: Infinity })).versions;
    copies.push(await copyGuestBook(book, mediaStore, versions));
  }
  if (!account || generation !== ownerGeneration() || workspaceStore.getState().account?.id !== account) return false;
  workspaceStore.patch((s) => {
    const have = new Set(s.books.map((b) => b.copiedFrom));
    return { books: [...copies.filter((c) => !have.has(c.copiedFrom)), ...s.books] };
  });
  return true;
}
