// When server-sync passes run: one at a time, debounced after changes, pulled
// on the platform's wake-up signals, and a request made during a pass turned
// into one further pass. The pass itself and the store are passed in.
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
/** Other devices' changes arrive at least this often while the page is open. */
export const PULL_INTERVAL = 60_000;

export interface ServerSync {
  schedule(delay?: number): void;
  run(): Promise<void>;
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
  pass(): Promise<void>;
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

  async function run(): Promise<void> {
    const state = store.getState();
    if (!state.account) return;
    if (running) {
      rerun = true;
      return;
    }
    if (!deps.online()) {
      setStatus('offline');
      return;
    }
    running = true;
    setStatus('syncing');
    try {
      await deps.pass();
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
      }
    }
  }

  function start(): () => void {
    const unsubscribe = store.subscribe((next, prev) => {
      if (!own && next.books !== prev.books && next.account && next.ready && hasServerChanges(next)) schedule(CHANGE_DELAY);
    });
    const wake = () => {
      if (store.getState().account) schedule(WAKE_DELAY);
    };
    const stopWake = deps.onWake(wake);
    const every = deps.setInterval ?? ((run, ms) => setInterval(run, ms));
    const stopEvery = deps.clearInterval ?? ((t) => clearInterval(t as ReturnType<typeof setInterval>));
    const minute = every(wake, PULL_INTERVAL);
    return () => {
      unsubscribe();
      stopWake();
      stopEvery(minute);
      if (timer !== null) cancel(timer);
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
    start,
    quietly,
    idle: () => (running ? new Promise<void>((done) => waiters.push(done)) : Promise.resolve()),
    get running() {
      return running;
    },
  };
}
