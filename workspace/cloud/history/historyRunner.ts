// One pass at a time: a request during a pass becomes one more pass after it,
// and requests that come while a pass waits to begin are one request.
export interface HistoryRunner {
  /** Asks for a pass `delay` ms from now, or sooner when one is asked for sooner. */
  schedule(delay: number): void;
  /** Completes when no pass runs and none waits. */
  idle(): Promise<void>;
}

export function createHistoryRunner(pass: () => Promise<void>): HistoryRunner {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let due = Infinity;
  let running: Promise<void> | null = null;
  let again = false;

  const run = () => {
    timer = null;
    due = Infinity;
    if (running) {
      again = true;
      return;
    }
    running = pass()
      .catch(() => undefined)
      .finally(() => {
        running = null;
        if (again) {
          again = false;
          run();
        }
      });
  };

  return {
    schedule(delay) {
      const at = Date.now() + delay;
      if (timer !== null && at >= due) return;
      if (timer !== null) clearTimeout(timer);
      due = at;
      timer = setTimeout(run, delay);
    },
    async idle() {
      while (running || timer !== null) {
        if (running) await running;
        else await new Promise((r) => setTimeout(r, 0));
      }
    },
  };
}
