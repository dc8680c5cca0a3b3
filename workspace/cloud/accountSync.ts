// The page's account client and server sync, wired to the page's store. Start
// them once the workspace is up: who is signed in is asked when the guest's
// library has loaded, and the sync's triggers follow from then on.
import { ownerGeneration, switchOwner, workspaceStore } from '../model/workspace';
import { createAccountClient } from './account/accountClient';
import { createApiClient } from './account/apiRequest';
import { shellBridge } from './account/serviceAddress';
import { thisDevice } from './account/thisDevice';
import { createBookErrors } from './serverSync/bookSyncState';
import { createChangeStream } from './serverSync/changeStream';
import { createPassRunner } from './serverSync/serverPass';
import { createServerSync, WAKE_DELAY } from './serverSync/serverSync';

const bridge = shellBridge();
export const api = createApiClient({ fetch: (...args) => fetch(...args), bridge });
export const inDesktop = bridge !== undefined;
function pageStorage(): Storage | undefined {
  try {
    return localStorage;
  } catch {
    return undefined;
  }
}
/** This device as conflict copies name it. */
export const device = thisDevice(pageStorage(), navigator.userAgent, inDesktop);
/** Books whose own exchange failed while the pass went on. */
export const bookErrors = createBookErrors();

const passes = createPassRunner({
  store: workspaceStore,
  patch: (change) => serverSync.quietly(() => workspaceStore.patch(change)),
  api: api.request,
  ownerGeneration,
  now: Date.now,
  device,
  bookErrors,
});

/** The account's change stream: held while signed in, visible and online. */
const changes = createChangeStream({
  open: (since, signal) => api.stream(since === undefined ? '/events' : `/events?since=${since}`, signal),
  changed: (book, seq) => serverSync.pull(book, seq),
  health: (healthy) => serverSync.streamHealthy(healthy),
  catchUp: () => serverSync.schedule(WAKE_DELAY),
  refused: () => serverSync.schedule(WAKE_DELAY),
});

export const serverSync = createServerSync({
  store: workspaceStore,
  pass: passes.run,
  othersWatching: () => changes.watchers > 0,
  signOut: () => account.signedOutByService(),
  online: () => navigator.onLine,
  onWake(wake) {
    const visible = () => {
      if (document.visibilityState === 'visible') wake();
    };
    window.addEventListener('online', wake);
    window.addEventListener('focus', wake);
    document.addEventListener('visibilitychange', visible);
    return () => {
      window.removeEventListener('online', wake);
      window.removeEventListener('focus', wake);
      document.removeEventListener('visibilitychange', visible);
    };
  },
});

export const account = createAccountClient({
  store: workspaceStore,
  api,
  switchOwner,
  ownerGeneration,
  scheduleSync: (delay) => serverSync.schedule(delay),
  bridge,
});

let started = false;

/** Holds the change stream exactly while an account is signed in and the page is visible and online. */
function followChanges(): void {
  const decide = () =>
    changes.want(workspaceStore.getState().account !== null && document.visibilityState === 'visible' && navigator.onLine);
  workspaceStore.subscribe((next, prev) => {
    if ((next.account === null) !== (prev.account === null) || next.account?.id !== prev.account?.id) decide();
  });
  document.addEventListener('visibilitychange', decide);
  window.addEventListener('online', decide);
  window.addEventListener('offline', decide);
  decide();
}

/** Asks who is signed in once the guest's library is loaded, and installs the sync's triggers. */
export function startAccountSync(): void {
  if (started) return;
  started = true;
  serverSync.start();
  followChanges();
  const begin = () => void account.refreshAccount();
  if (workspaceStore.getState().ready) return begin();
  const stop = workspaceStore.subscribe((now) => {
    if (!now.ready) return;
    stop();
    begin();
  });
}
