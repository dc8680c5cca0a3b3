// One pass of the server sync: deletions, the listing, then one exchange per
// book. Every answer is checked against the owner and account it was asked
// for before anything of it reaches the store, and each book's result is
// merged in one patch into the book as it is at that moment.
import { itemIdsOutside, mustBeLoaded } from '../../model/helpers';
import { replaceBook, without } from '../../model/records';
import type { WorkspaceStore } from '../../model/store';
import type { Book, ShelfBook } from '../../model/types';
import type { ApiRequest } from '../account/apiRequest';
import type { DeviceLabel } from '../../model/conflictCopy';
import { applyExchange } from './applyExchange';
import type { BookErrors, BookSyncError } from './bookSyncState';
import { bookErrorOf } from './bookErrorOf';
import { firstSlice } from './exchangeSlices';
import { buildExchange, parseBookList, parseExchangeAnswer } from './exchangeWire';
import { markGoneElsewhere } from '../../model/goneElsewhere';

/** Why a pass stopped: the session ended, a call failed, or the owner changed under it (silent). */
export type PassStop = 'auth' | 'sync' | 'account_changed';

export class PassStopped extends Error {
  constructor(readonly reason: PassStop) {
    super(reason);
  }
}

export interface PassPorts {
  store: WorkspaceStore;
  /** Every change the pass makes to the store goes through here (the store's `patch`). */
  patch: WorkspaceStore['patch'];
  api: ApiRequest;
  ownerGeneration(): number;
  now(): number;
  /** This device, named in the conflict copies it makes. */
  device?: DeviceLabel;
  /** Each book's own error; a book whose exchange went through is cleared. */
  bookErrors?: BookErrors;
}

const bookPath = (id: string) => `/books/${encodeURIComponent(id)}`;
/** A book's exchanges in one pass: ten thousand items' worth of slices and pages, and a stop for a service that never says it is done. */
const MAX_ROUNDS = 100;
/** Book deletions kept for a restore of the service, as for items. */
const MAX_TAKEN_BOOK_DELETIONS = 500;
/** Sends of one item whose answers never came that are kept: a few outages in a row. */
const MAX_UNANSWERED = 8;
/** Pages of the book list in one pass: fifty thousand books, and a stop for a service that never ends its list. */
const MAX_BOOK_PAGES = 100;

/** The book under the service's epoch, the same record when it already is. */
export function adoptEpoch(book: Book, epoch: string | undefined): Book {
  return epoch === undefined || book.epoch === epoch ? book : { ...book, epoch };
}

/** A book wrongly taken for deleted elsewhere, back as it was: out of the trash it was put in for that, syncing again. */
function stillThere<B extends ShelfBook>(book: B): B {
  const back = without(book, 'goneElsewhere');
  return book.trashed === book.goneElsewhere ? without(back, 'trashed') : back;
}

export function createPassRunner(ports: PassPorts) {
  const { store, api, patch } = ports;
  const recordBookError = (id: string, error: BookSyncError) => ports.bookErrors?.record(id, error);
  /** Texts of items sent in exchanges whose answers never came, the latest last: the service may have taken any of them. */
  const unanswered = new Map<string, string[]>();

  /** A check that the owner and account a call was made for are still the store's. */
  function watch(): () => void {
    const generation = ports.ownerGeneration();
    const account = store.getState().account?.id;
    return () => {
      if (ports.ownerGeneration() !== generation || store.getState().account?.id !== account)
        throw new PassStopped('account_changed');
    };
  }

  async function call(check: () => void, path: string, method?: string, body?: unknown) {
    let answer;
    try {
      answer = await api(path, method, body);
    } catch {
      check();
      throw new PassStopped('sync');
    }
    check();
    if (answer.status === 401) throw new PassStopped('auth');
    return answer;
  }

  async function deleteBooks(check: () => void): Promise<void> {
    for (const id of store.getState().deletedBooks) {
      const answer = await call(check, bookPath(id), 'DELETE');
      // Kept once taken: a service restored from an older backup lists the book again, and it goes again.
      if (answer.status === 200)
        patch((s) => ({
          deletedBooks: s.deletedBooks.filter((d) => d !== id),
          takenBookDeletions: [...(s.takenBookDeletions ?? []).filter((d) => d !== id), id].slice(-MAX_TAKEN_BOOK_DELETIONS),
        }));
    }
  }

  /** The service's books; a long library comes in pages, each naming where the next begins. */
  async function fetchBookList(check: () => void): Promise<{ id: string; title: string; author: string }[]> {
    const listed: { id: string; title: string; author: string }[] = [];
    let after = '';
    for (let page = 0; page < MAX_BOOK_PAGES; page++) {
      const answer = await call(check, after ? `/books?after=${encodeURIComponent(after)}` : '/books');
      const books = answer.status === 200 ? parseBookList(answer.data) : null;
      // A page that fails leaves the books listed so far: adding those is safe.
      if (!books) break;
      listed.push(...books);
      const next = answer.data.more === true && typeof answer.data.next === 'string' ? answer.data.next : '';
      // A page that names itself again is not followed (the database's own
      // order of ids may not be this one's, so only a repeat is judged).
      if (!next || next === after) break;
      after = next;
    }
    return listed;
  }

  async function listBooks(check: () => void): Promise<void> {
    const listed = await fetchBookList(check);
    const state = store.getState();
    // A book the listing still names was not deleted elsewhere, whatever answered 410 for it.
    const listedIds = new Set(listed.map((b) => b.id));
    if (state.books.some((b) => b.goneElsewhere !== undefined && listedIds.has(b.id)))
      patch((s) => ({ books: s.books.map((b) => (b.goneElsewhere !== undefined && listedIds.has(b.id) ? stillThere(b) : b)) }));
    // A book this device deleted forever, listed again: the service was restored from before the deletion.
    const gone = new Set(state.takenBookDeletions ?? []);
    const again = listed.filter((b) => gone.has(b.id) && !state.books.some((x) => x.id === b.id) && !state.deletedBooks.includes(b.id)).map((b) => b.id);
    if (again.length) patch((s) => ({ deletedBooks: [...s.deletedBooks, ...again] }));
    const known = new Set([...state.books.map((b) => b.id), ...state.deletedBooks, ...again]);
    const created = ports.now();
    const fresh: Book[] = [];
    for (const b of listed) {
      // The same id twice in a listing must not make two books.
      if (known.has(b.id)) continue;
      known.add(b.id);
      fresh.push({ id: b.id, title: b.title, author: b.author, created, items: [], activeId: '', remote: true, cursor: 0 });
    }
    if (fresh.length) patch((s) => ({ books: [...s.books, ...fresh] }));
  }

  /**
   * One book's exchanges: its changes go up in slices the service takes, and
   * answers cut short are followed until the book is level. A book the service
   * refuses (too large, account full, an answer out of shape) is marked with
   * its own error and the pass goes on; a book deleted elsewhere goes to the trash.
   */
  async function syncBook(id: string): Promise<boolean> {
    // While the book sends all it holds to a restored service: the ids sent so far.
    let resent: Set<string> | undefined;
    for (let round = 0; round < MAX_ROUNDS; round++) {
      const shelved = store.getState().books.find((b) => b.id === id);
      if (!shelved || shelved.goneElsewhere !== undefined) return true;
      const check = watch();
      // What goes up and what comes back are laid against the book's texts: they are read first.
      const book = await store.getState().loadBook(id);
      check();
      if (!book) return true;
      const whole = buildExchange(book, resent);
      const { sent, last } = firstSlice(whole);
      let answer;
      try {
        answer = await api(`${bookPath(id)}/sync`, 'POST', sent.request);
      } catch {
        for (const [itemId, { body }] of sent.items) unanswered.set(itemId, [...(unanswered.get(itemId) ?? []), body].slice(-MAX_UNANSWERED));
        check();
        throw new PassStopped('sync');
      }
      check();
      if (answer.status === 401) throw new PassStopped('auth');
      // Only a book the service once took can have been deleted there; for any other, 410 is a failed exchange.
      if (answer.status === 410 && book.remote === true) {
        patch((s) => ({
          books: replaceBook(s.books, id, (b) => markGoneElsewhere(b, ports.now())),
          activeBookId: s.activeBookId === id ? null : s.activeBookId,
        }));
        return true;
      }
      const parsed = answer.status === 200 ? parseExchangeAnswer(answer.data) : null;
      if (!parsed) {
        recordBookError(id, bookErrorOf(answer.status));
        return false;
      }
      if (parsed.resend) {
        // Asked again while sending everything: the service cannot take what this book holds.
        if (resent) {
          recordBookError(id, 'failed');
          return false;
        }
        resent = new Set();
        continue;
      }
      // Read and written in one turn of the event loop: the book as it is at this moment.
      const state = store.getState();
      const current = state.books.find((b) => b.id === id);
      if (!current) return true;
      ports.bookErrors?.clear(id);
      const applied = applyExchange(mustBeLoaded(current), sent, parsed, ports.now(), ports.device, itemIdsOutside(state.books, id), unanswered);
      for (const itemId of sent.items.keys()) unanswered.delete(itemId);
      // The order waits for the last slice, which names only items already on their way.
      const held = !last && whole.request.order !== undefined;
      let next = held && !applied.book.orderDirty ? { ...applied.book, orderDirty: true } : applied.book;
      // Until the last slice of a re-send, the remaining texts' bases are the old epoch's.
      const resending = resent !== undefined && !last;
      if (resent) for (const sentId of sent.items.keys()) resent.add(sentId);
      if (!resending) {
        resent = undefined;
        next = adoptEpoch(next, parsed.epoch);
      }
      if (next !== current) {
        const openReplaced = applied.openReplaced && state.activeBookId === id;
        // Moved to the trash on another device: it closes here as it would have there.
        const binned = current.trashed === undefined && next.trashed !== undefined;
        patch((s) => ({
          books: replaceBook(s.books, id, () => next),
          ...(openReplaced ? { remoteTick: s.remoteTick + 1 } : {}),
          ...(binned && s.activeBookId === id ? { activeBookId: null } : {}),
        }));
      }
      if (resending) continue;
      const moved = parsed.accepted.size > 0 || parsed.cursor !== (book.cursor ?? 0);
      if ((last && !parsed.more) || !moved) return true;
    }
    return true;
  }

  /**
   * Runs a whole pass, or only the named books' exchanges; throws PassStopped
   * when it ends early. A book this device does not hold yet needs the
   * listing, so it makes the pass a whole one.
   */
  async function run(only?: ReadonlySet<string>): Promise<void> {
    const check = watch();
    const held = new Set(store.getState().books.map((b) => b.id));
    if (only && [...only].every((id) => held.has(id))) {
      let failed = false;
      for (const id of only) {
        check();
        if (!(await syncBook(id))) failed = true;
      }
      check();
      if (failed) throw new PassStopped('sync');
      return;
    }
    await deleteBooks(check);
    await listBooks(check);
    let failed = false;
    for (const book of store.getState().books.map((b) => b.id)) {
      check();
      // Each exchange waits on the network, so typing gets the event loop between books.
      if (!(await syncBook(book))) failed = true;
    }
    check();
    // The other books are level; the status still says that one was not.
    if (failed) throw new PassStopped('sync');
  }

  return { run, syncBook };
}
