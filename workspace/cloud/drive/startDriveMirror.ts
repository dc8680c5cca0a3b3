// The page's one Drive mirror, over the page's store, started once at start-up.
import { mediaStore, ownerGeneration, workspaceStore } from '../../model/workspace';
import { DRIVE_SCOPE, GOOGLE_API_ORIGIN, GOOGLE_IDENTITY_SCRIPT, GOOGLE_WEB_CLIENT_ID } from './driveConfig';
import { createDriveMirror, type DriveMirror } from './driveMirror';
import type { ShellBridge } from './driveToken';
import { createIdentityLoader } from './identityScript';
import { createDriveHistory } from '../history/driveHistory';
import { writingHistory } from '../history/pageHistory';

export const driveMirror: DriveMirror = createDriveMirror({
  store: workspaceStore,
  media: mediaStore,
  generation: ownerGeneration,
  apiOrigin: GOOGLE_API_ORIGIN,
  clientId: GOOGLE_WEB_CLIENT_ID,
  scope: DRIVE_SCOPE,
  fetch: (input, init) => fetch(input, init),
  storage: () => (typeof localStorage === 'undefined' ? undefined : localStorage),
  online: () => typeof navigator === 'undefined' || navigator.onLine !== false,
  now: Date.now,
  history: createDriveHistory(writingHistory),
  shell: () => (globalThis as { shellBridge?: ShellBridge }).shellBridge,
  loadIdentity: createIdentityLoader(GOOGLE_IDENTITY_SCRIPT),
  setTimer: (run, ms) => {
    const timer = setTimeout(run, ms);
    return () => clearTimeout(timer);
  },
});

/** After the log changed, Drive gets it once typing has rested this long. */
const HISTORY_TO_DRIVE_MS = 4000;

let started = false;

export function startDriveMirror(): void {
  if (started) return;
  started = true;
  driveMirror.start(window);
  // The guest's log goes up with the next pass after it changed.
  writingHistory.subscribe(() => {
    if (writingHistory.owner === null && driveMirror.status.get().status !== 'off') driveMirror.scheduler.schedule(HISTORY_TO_DRIVE_MS);
  });
}
