// When server-sync passes run: one at a time, debounced after changes, pulled
// on the platform's wake-up signals, and a request made during a pass turned
// into one further pass. While the account's change stream is healthy, a book
// another device changed is pulled on its own at once and the minute timer
// rests; while another device watches, local words go up as soon as typing
// hands them over. The pass itself and the store are passed in.
import type { WorkspaceStore } from '../../model/store';
import type { WorkspaceState } from '../../model/types';
import { PassStopped } from './serverPass';
import { hasServerChanges } from './exchangeWire';

/** Typing is batched: a pass runs this long after the library last changed. */
export const CHANGE_DELAY = 2500;
/** Wake-ups (online, focus, visible, the minute timer) pull other devices' changes soon, not at once. */
export const WAKE_DELAY = 300;
/** A pass asked for while another ran follows it after this pause. */
export const RERUN_DELAY = 500;
/** Other devices' changes arrive at least this often while the page is open and the change stream is not healthy. */
export const PULL_INTERVAL = 60_000;
/** Books another device changed are pulled this long after the last word of it, so a burst costs one exchange. */
export const CHANGED_ELSEWHERE_DELAY = 300;

export interface ServerSync {
  schedule(delay?: number): void;
  /** A full pass, or only these books' exchanges. */
  run(books?: ReadonlySet<string>): Promise<void>;
  /** The account changed this book up to `seq`: its exchange runs shortly, unless this device already has that change. */
  pull(book: string, seq?: number): void;
  /** The change stream opened or was lost: the minute timer rests while it is open. */
  streamHealthy(healthy: boolean): void;
  /** Installs the triggers; returns their removal. */
  start(): () => void;
  /** Runs a pass's own change of the store, which asks for no further pass. */
  quietly(change: () => void): void;
  /** Completes when no pass runs (at once when none does). */
  idle(): Promise<void>;
  readonly running: boolean;
}

export interface ServerSyncDeps {
  store: WorkspaceStore;
  /** A full pass, or only the exchanges of these books when given. */
  pass(books?: ReadonlySet<string>): Promise<void>;
  /** Another device is watching the account's changes: local words are worth sending at once. */
  othersWatching?(): boolean;
  /** Back to the guest's library: the service no longer knows this session. */
  signOut(): Promise<void>;
  online(): boolean;
  /** The platform's wake-up signals; returns their removal. */
  onWake(wake: () => void): () => void;
  setTimeout?: (run: () => void, ms: number) => unknown;
  clearTimeout?: (timer: unknown) => void;
  setInterval?: (run: () => void, ms: number) => unknown;
  clearInterval?: (timer: unknown) => void;
  now?: () => number;
}

export function createServerSync(deps: ServerSyncDeps): ServerSync {
  const { store } = deps;
  const later = deps.setTimeout ?? ((run, ms) => setTimeout(run, ms));
  const cancel = deps.clearTimeout ?? ((t) => clearTimeout(t as ReturnType<typeof setTimeout>));
  const now = deps.now ?? Date.now;
  let timer: unknown = null;
  let running = false;
  let rerun = false;
  // Books to pull on their own, and the timer that gathers them.
  let wanted = new Set<string>();
  let bookTimer: unknown = null;
  let minute: unknown = null;
  let installed = false;
  const every = deps.setInterval ?? ((run, ms) => setInterval(run, ms));
  const stopEvery = deps.clearInterval ?? ((t) => clearInterval(t as ReturnType<typeof setInterval>));
  let own = false;
  let waiters: (() => void)[] = [];

  const setStatus = (status: WorkspaceState['sync']['status'], last = store.getState().sync.last) =>
    store.setState({ sync: { status, last } });

  function schedule(delay = CHANGE_DELAY): void {
    if (timer !== null) cancel(timer);
    timer = later(() => {
      timer = null;
      void run();
    }, delay);
  }

  function pullSoon(books: Iterable<string>, delay: number): void {
    for (const id of books) wanted.add(id);
    if (bookTimer !== null) cancel(bookTimer);
    bookTimer = later(() => {
      bookTimer = null;
      const books = wanted;
      wanted = new Set();
      if (books.size) void run(books);
    }, delay);
  }

  async function run(books?: ReadonlySet<string>): Promise<void> {
    const state = store.getState();
    if (!state.account) return;
    if (running) {
      // Books asked for alone follow the pass on their own; a full pass asked for becomes the rerun.
      if (books) for (const id of books) wanted.add(id);
      else rerun = true;
      return;
    }
    if (!deps.online()) {
      setStatus('offline');
      return;
    }
    running = true;
    setStatus('syncing');
    try {
      await deps.pass(books);
      setStatus('idle', now());
    } catch (error) {
      const reason = error instanceof PassStopped ? error.reason : 'sync';
      if (reason === 'auth') await deps.signOut().catch(() => undefined);
      else if (reason !== 'account_changed') setStatus(deps.online() ? 'error' : 'offline');
    } finally {
      running = false;
      const done = waiters;
      waiters = [];
      for (const wake of done) wake();
      if (rerun) {
        rerun = false;
        schedule(RERUN_DELAY);
      } else if (wanted.size && bookTimer === null) pullSoon([], 0);
    }
  }

  function pull(book: string, seq?: number): void {
    // This device's own words come back as changes too; its cursor already covers them.
    const held = store.getState().books.find((b) => b.id === book);
    if (held && seq !== undefined && (held.cursor ?? 0) >= seq) return;
    pullSoon([book], CHANGED_ELSEWHERE_DELAY);
  }

  function streamHealthy(healthy: boolean): void {
    if (!installed) return;
    if (healthy && minute !== null) {
      stopEvery(minute);
      minute = null;
    } else if (!healthy && minute === null) minute = every(wake, PULL_INTERVAL);
  }

  function wake(): void {
    if (store.getState().account) schedule(WAKE_DELAY);
  }

  /** Books with words or details this device has not sent yet. */
  function unsent(next: WorkspaceState): string[] | null {
    // A book deleted here travels with the full pass only.
    if (next.deletedBooks.length) return null;
    return next.books.filter((b) => hasServerChanges({ books: [b], deletedBooks: [] })).map((b) => b.id);
  }

  function start(): () => void {
    const unsubscribe = store.subscribe((next, prev) => {
      if (own || next.books === prev.books || !next.account || !next.ready || !hasServerChanges(next)) return;
      // The store gets the editor's words when typing rests: with another
      // device watching, they leave now rather than after the usual pause.
      const books = deps.othersWatching?.() ? unsent(next) : null;
      if (books?.length) pullSoon(books, 0);
      else schedule(CHANGE_DELAY);
    });
    const stopWake = deps.onWake(wake);
    installed = true;
    minute = every(wake, PULL_INTERVAL);
    return () => {
      unsubscribe();
      stopWake();
      installed = false;
      if (minute !== null) stopEvery(minute);
      minute = null;
      if (timer !== null) cancel(timer);
      if (bookTimer !== null) cancel(bookTimer);
    };
  }

  function quietly(change: () => void): void {
    own = true;
    try {
      change();
    } finally {
      own = false;
    }
  }

  return {
    schedule,
    run,
    pull,
    streamHealthy,
    start,
    quietly,
    idle: () => (running ? new Promise<void>((done) => waiters.push(done)) : Promise.resolve()),
    get running() {
      return running;
    },
  };
}
