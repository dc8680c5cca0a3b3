// One writer at a time: two tabs (or windows) holding the same library would
// each write their own copy over the other's. The first page holds a Web Lock;
// another page waits and may ask for the library, which the holder hands over
// only after its last change is committed.
export type WriterStatus = 'waiting' | 'held' | 'elsewhere' | 'taken';

export interface WriterLock {
  status(): WriterStatus;
  subscribe(listener: () => void): () => void;
  /** Completes once this page may write; meanwhile the status says why it waits. */
  acquire(): Promise<void>;
  /** Asks the page that holds the library to hand it over. */
  takeOver(): void;
  /** Runs before the lock is handed to another page (to commit the last changes). */
  beforeHandOver(prepare: () => Promise<void>): void;
}

const NAME = 'tomewright:writer';
/** A holder that does not answer within this time (a frozen tab) has its lock taken. */
const HAND_OVER_WAIT = 4000;

interface Env {
  locks?: LockManager;
  channel?: () => BroadcastChannel | null;
  /** Called when a page that handed its library over gets it back: its state is stale. */
  regained?: () => void;
}

function browserEnv(): Env {
  return {
    locks: typeof navigator !== 'undefined' ? navigator.locks : undefined,
    channel: () => (typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel(NAME)),
    regained: () => location.reload(),
  };
}

export function createWriterLock(env: Env = browserEnv()): WriterLock {
  const locks = env.locks;
  let status: WriterStatus = locks ? 'waiting' : 'held';
  const listeners = new Set<() => void>();
  const set = (next: WriterStatus) => {
    status = next;
    for (const listener of listeners) listener();
  };
  let prepare: () => Promise<void> = async () => undefined;
  let release: (() => void) | null = null;
  let granted: (() => void) | null = null;
  let acquired: Promise<void> | null = null;
  let asking: AbortController | null = null;
  const channel = locks ? (env.channel?.() ?? null) : null;

  /** Holds the lock until it is handed over; a lock taken by force ends in a rejection. */
  const hold = async (lock: Lock | null) => {
    if (!lock) return;
    const wasTaken = status === 'taken';
    set('held');
    granted?.();
    granted = null;
    if (wasTaken) env.regained?.();
    await new Promise<void>((done) => (release = done));
  };
  const lost = () => {
    if (status === 'held') set('taken');
  };

  channel?.addEventListener('message', (event: MessageEvent) => {
    if ((event.data as { type?: string } | null)?.type !== 'take' || status !== 'held') return;
    void prepare()
      .catch(() => undefined)
      .then(() => {
        set('taken');
        release?.();
        release = null;
      });
  });

  return {
    status: () => status,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    acquire() {
      if (!locks) return Promise.resolve();
      acquired ??= new Promise<void>((resolve) => {
        granted = resolve;
        locks
          .request(NAME, { ifAvailable: true }, async (lock) => {
            if (!lock) {
              set('elsewhere');
              return;
            }
            await hold(lock);
          })
          .catch(lost);
      });
      return acquired;
    },
    takeOver() {
      if (!locks || status === 'held' || asking) return;
      const ask = new AbortController();
      asking = ask;
      channel?.postMessage({ type: 'take' });
      const done = () => {
        clearTimeout(force);
        if (asking === ask) asking = null;
      };
      locks
        .request(NAME, { signal: ask.signal }, async (lock) => {
          done();
          await hold(lock);
        })
        .catch(lost);
      const force = setTimeout(() => {
        ask.abort();
        locks
          .request(NAME, { steal: true }, async (lock) => {
            done();
            await hold(lock);
          })
          .catch(lost);
      }, HAND_OVER_WAIT);
    },
    beforeHandOver(next) {
      prepare = next;
    },
  };
}
