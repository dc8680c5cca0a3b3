// The named ways a Drive call or pass fails. A pass turns them into a status;
// the next trigger retries.

/** No token without the user ("auth"), the identity script did not load ("gsi"), or the owner changed mid-pass. */
export type DriveFailureKind = 'auth' | 'gsi' | 'library_changed';

export class DriveFailure extends Error {
  constructor(readonly kind: DriveFailureKind) {
    super(kind);
    this.name = 'DriveFailure';
  }
}

/** Drive answered with a status outside 200-299 (other than a refused token). */
export class DriveError extends Error {
  constructor(readonly status: number) {
    super(`drive ${status}`);
    this.name = 'DriveError';
  }
}

/** A file on Drive too big to be what its app properties say; the pass fails with it and shows an error. */
export class DriveFileTooBig extends Error {
  constructor(readonly fileName: string) {
    super(`drive file too big: ${fileName}`);
    this.name = 'DriveFileTooBig';
  }
}

export const failureKind = (error: unknown): DriveFailureKind | undefined =>
  error instanceof DriveFailure ? error.kind : undefined;
