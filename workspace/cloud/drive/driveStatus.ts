// The Drive connection's status as the screens show it: a small observable
// record. Only "idle" stamps `last`, the time of the newest completed pass.

export type DriveState = 'off' | 'needs-auth' | 'idle' | 'syncing' | 'error' | 'offline';

export interface DriveStatus {
  status: DriveState;
  email: string | null;
  last: number | null;
}

export interface DriveStatusStore {
  get(): DriveStatus;
  /** Sets the status; "idle" also stamps `last` with now. */
  set(status: DriveState): void;
  replace(next: DriveStatus): void;
  subscribe(listener: () => void): () => void;
}

export function createDriveStatus(now: () => number = Date.now): DriveStatusStore {
  let current: DriveStatus = { status: 'off', email: null, last: null };
  const listeners = new Set<() => void>();
  const replace = (next: DriveStatus) => {
    current = next;
    for (const listener of [...listeners]) listener();
  };
  return {
    get: () => current,
    set: (status) => replace({ ...current, status, last: status === 'idle' ? now() : current.last }),
    replace,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
