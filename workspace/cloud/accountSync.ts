// The page's account client and server sync, wired to the page's store. Start
// them once the workspace is up: who is signed in is asked when the guest's
// library has loaded, and the sync's triggers follow from then on.
import { ownerGeneration, switchOwner, workspaceStore } from '../model/workspace';
import { createAccountClient } from './account/accountClient';
import { createApiClient } from './account/apiRequest';
import { shellBridge } from './account/serviceAddress';
import { thisDevice } from './account/thisDevice';
import { createBookErrors } from './serverSync/bookSyncState';
import { createPassRunner } from './serverSync/serverPass';
import { createServerSync } from './serverSync/serverSync';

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

export const serverSync = createServerSync({
  store: workspaceStore,
  pass: passes.run,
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

/** Asks who is signed in once the guest's library is loaded, and installs the sync's triggers. */
export function startAccountSync(): void {
  if (started) return;
  started = true;
  serverSync.start();
  const begin = () => void account.refreshAccount();
  if (workspaceStore.getState().ready) return begin();
  const stop = workspaceStore.subscribe((now) => {
    if (!now.ready) return;
    stop();
    begin();
  });
}
