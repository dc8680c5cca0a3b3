// Writes reach the database one at a time. Requests made while a write runs
// collapse into one further write, which takes the newest state when it
// starts: slow storage never builds a backlog of stale writes.
export interface SaveQueue {
  /** Completes with the outcome of a write that starts no earlier than this call. */
  request(): Promise<void>;
  /** Completes when no write runs and none waits. */
  idle(): Promise<void>;
  readonly busy: boolean;
}

export function createSaveQueue(write: () => Promise<void>): SaveQueue {
  let running: Promise<void> | null = null;
  let next: { promise: Promise<void>; resolve(): void; reject(error: unknown): void } | null = null;

  function start(): Promise<void> {
    const outcome = Promise.resolve().then(write);
    running = outcome.then(
      () => undefined,
      () => undefined,
    ).then(() => {
      running = null;
      const waiting = next;
      next = null;
      if (waiting) start().then(waiting.resolve, waiting.reject);
    });
    return outcome;
  }

  return {
    request() {
      if (!running) return start();
      if (!next) {
        let resolve!: () => void;
        let reject!: (error: unknown) => void;
        const promise = new Promise<void>((res, rej) => ((resolve = res), (reject = rej)));
        next = { promise, resolve, reject };
      }
      return next.promise;
    },
    async idle() {
      while (running) await running;
    },
    get busy() {
      return running !== null;
    },
  };
}
