// One pass of the server sync: deletions, the listing, then one exchange per
// book. Every answer is checked against the owner and account it was asked
// for before anything of it reaches the store, and each book's result is
// merged in one patch into the book as it is at that moment.
import { replaceBook } from '../../model/records';
import type { WorkspaceStore } from '../../model/store';
import type { Book } from '../../model/types';
import type { ApiRequest } from '../account/apiRequest';
import { applyExchange } from './applyExchange';
import { buildExchange, parseBookList, parseExchangeAnswer, type ExchangeAnswer, type SentRecord } from './exchangeWire';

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
}

const bookPath = (id: string) => `/books/${encodeURIComponent(id)}`;

/** Exchanges of one book in one pass: pages of a very long book, and one re-send. */
const MAX_ROUNDS = 1000;

/** The book under the service's epoch, the same record when it already is. */
export function adoptEpoch(book: Book, epoch: string | undefined): Book {
  return epoch === undefined || book.epoch === epoch ? book : { ...book, epoch };
}

export function createPassRunner(ports: PassPorts) {
  const { store, api, patch } = ports;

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
      if (answer.status === 200) patch((s) => ({ deletedBooks: s.deletedBooks.filter((d) => d !== id) }));
    }
  }

  async function listBooks(check: () => void): Promise<void> {
    const answer = await call(check, '/books');
    const listed = answer.status === 200 ? parseBookList(answer.data) : null;
    if (!listed) return;
    const state = store.getState();
    const known = new Set([...state.books.map((b) => b.id), ...state.deletedBooks]);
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
   * One book's exchange, in rounds: again from the new cursor while the
   * service says there is more, and once with everything the book holds when
   * the service asks for it (it was restored from a backup). A 410 leaves the
   * book as it is.
   */
  async function syncBook(id: string): Promise<void> {
    let resend = false;
    for (let round = 0; round < MAX_ROUNDS; round++) {
      const next = await exchangeRound(id, resend);
      if (next === 'done') return;
      // Asked twice in a row: the service cannot take what this book holds.
      if (next === 'resend' && resend) throw new PassStopped('sync');
      resend = next === 'resend';
    }
    throw new PassStopped('sync');
  }

  async function exchangeRound(id: string, resend: boolean): Promise<'done' | 'more' | 'resend'> {
    const book = store.getState().books.find((b) => b.id === id);
    if (!book) return 'done';
    const check = watch();
    const sent = buildExchange(book, resend);
    let answer;
    try {
      answer = await api(`${bookPath(id)}/sync`, 'POST', sent.request);
    } catch {
      check();
      throw new PassStopped('sync');
    }
    check();
    if (answer.status === 401) throw new PassStopped('auth');
    if (answer.status === 410) return 'done';
    const parsed = answer.status === 200 ? parseExchangeAnswer(answer.data) : null;
    if (!parsed) throw new PassStopped('sync');
    if (parsed.resend) return 'resend';
    applyRound(id, sent, parsed);
    if (!parsed.more) return 'done';
    // A page that does not move the cursor on would be asked for forever.
    if (parsed.cursor <= sent.request.cursor) throw new PassStopped('sync');
    return 'more';
  }

  function applyRound(id: string, sent: SentRecord, parsed: ExchangeAnswer): void {
    // Read and written in one turn of the event loop: the book as it is at this moment.
    const state = store.getState();
    const current = state.books.find((b) => b.id === id);
    if (!current) return;
    const applied = applyExchange(current, sent, parsed, ports.now());
    const book = adoptEpoch(applied.book, parsed.epoch);
    if (book === current) return;
    const openReplaced = applied.openReplaced && state.activeBookId === id;
    patch((s) => ({
      books: replaceBook(s.books, id, () => book),
      ...(openReplaced ? { remoteTick: s.remoteTick + 1 } : {}),
    }));
  }

  /** Runs a whole pass; throws PassStopped when it ends early. */
  async function run(): Promise<void> {
    const check = watch();
    await deleteBooks(check);
    await listBooks(check);
    for (const book of store.getState().books.map((b) => b.id)) {
      check();
      // Each exchange waits on the network, so typing gets the event loop between books.
      await syncBook(book);
    }
    check();
  }

  return { run, syncBook };
}
