// The open editor's text reaches the store lazily: a keystroke only notes that the
// editor holds newer text, and the text is handed over when typing rests, at the
// latest a moment after it began, and at once whenever anything reads the store.
// So a keystroke pays for the editor alone, never for a copy of the whole chapter.

/** A pause in typing this long hands the text over, so counts and saves follow each pause. */
export const HANDOFF_REST_MS = 300;
/** While typing goes on without a pause, the store still gets the text this often, so saves keep their rhythm. */
export const HANDOFF_MAX_WAIT_MS = 1000;

export interface BodyHandoff {
  /** The editor holds text the store lacks; `handOver` gives it to the store. Replaces an earlier offer. */
  offer(handOver: () => void): void;
  /** Hands a waiting text over now; does nothing when none waits. Exactly once per offer. */
  settle(): void;
  readonly waiting: boolean;
  /** Called when `waiting` turns true (the first keystroke after a hand-over) or false; returns the unsubscribe. */
  subscribe(listener: () => void): () => void;
}

export interface HandoffClock {
  now(): number;
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(timer: unknown): void;
}

const browserClock: HandoffClock = {
  now: () => Date.now(),
  setTimer: (run, ms) => setTimeout(run, ms),
  clearTimer: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
};

export function createBodyHandoff(clock: HandoffClock = browserClock): BodyHandoff {
  let handOver: (() => void) | null = null;
  let first = 0;
  let last = 0;
  let timer: unknown = null;
  const listeners = new Set<() => void>();
  const tell = () => listeners.forEach((listener) => listener());

  const settle = () => {
    if (timer !== null) clock.clearTimer(timer);
    timer = null;
    const hand = handOver;
    handOver = null;
    if (!hand) return;
    hand();
    tell();
  };

  const due = () => Math.min(last + HANDOFF_REST_MS, first + HANDOFF_MAX_WAIT_MS);
  const arm = () => {
    timer = clock.setTimer(() => {
      timer = null;
      // Keystrokes since the timer was set move the pause on; the longest wait does not move.
      if (clock.now() >= due()) settle();
      else arm();
    }, Math.max(0, due() - clock.now()));
  };

  return {
    offer(next) {
      const t = clock.now();
      const was = handOver;
      if (!was) first = t;
      last = t;
      handOver = next;
      if (timer === null) arm();
      if (!was) tell();
    },
    settle,
    get waiting() {
      return handOver !== null;
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
}
