// When Drive passes run: one at a time, the last request of a burst winning
// the debounce, and every request made during a pass folded into one further
// pass shortly after it ends. What a pass does is not known here.
import { DriveFailure } from './driveFailure';
import type { DriveStatusStore } from './driveStatus';

/** Edits come in bursts; a pass waits for the writer to pause. */
export const CHANGE_DELAY = 4000;
/** Requests made during a pass wait for it to end and for a breath after it. */
export const RERUN_DELAY = 800;

export interface DriveScheduler {
  /** Cancels a pending pass and starts one after `delay` ms. */
  schedule(delay?: number): void;
  /** A pass now; when one runs, one more follows it. Never fails. */
  run(): Promise<void>;
  stop(): void;
  readonly running: boolean;
}

export interface SchedulerDeps {
  pass(): Promise<void>;
  status: DriveStatusStore;
  online(): boolean;
}

export function createDriveScheduler(deps: SchedulerDeps): DriveScheduler {
  const { status } = deps;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let running = false;
  let rerun = false;

  const schedule = (delay = CHANGE_DELAY) => {
    if (timer !== null) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = null;
      void run();
    }, delay);
  };

  async function run(): Promise<void> {
    if (status.get().status === 'off') return;
    if (running) {
      rerun = true;
      return;
    }
    if (!deps.online()) {
      status.set('offline');
      return;
    }
    running = true;
    status.set('syncing');
    try {
      await deps.pass();
      // A disconnect during the pass has already said what the status is.
      if (status.get().status === 'syncing') status.set('idle');
    } catch (error) {
      const kind = error instanceof DriveFailure ? error.kind : undefined;
      if (kind !== 'library_changed' && status.get().status === 'syncing') {
        status.set(kind === 'auth' ? 'needs-auth' : deps.online() ? 'error' : 'offline');
      }
    } finally {
      running = false;
      if (rerun) {
        rerun = false;
        schedule(RERUN_DELAY);
      }
    }
  }

  return {
    schedule,
    run,
    stop() {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    },
    get running() {
      return running;
    },
  };
}
