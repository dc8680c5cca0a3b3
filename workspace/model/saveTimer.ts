// At most one pending save per window: later requests neither restart nor
// extend it, so steady typing is written once per window, not once at the end.
export interface SaveTimer {
  request(): void;
  /** Fires a pending timer at once; does nothing when none is pending. */
  flush(): void;
  cancel(): void;
  readonly pending: boolean;
}

export function createSaveTimer(delay: number, fire: () => void): SaveTimer {
  let timer: ReturnType<typeof setTimeout> | null = null;
  const run = () => {
    timer = null;
    fire();
  };
  return {
    request() {
      if (timer === null) timer = setTimeout(run, delay);
    },
    flush() {
      if (timer === null) return;
      clearTimeout(timer);
      run();
    },
    cancel() {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    },
    get pending() {
      return timer !== null;
    },
  };
}
