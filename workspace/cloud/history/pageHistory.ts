// The page's writing history: fed by the store's hand-overs, kept in the page's
// database, and sent through the account service while an account is signed in.
// The guest's log goes to Drive with the Drive mirror (see driveHistory).
import { createKeyValue } from '../../model/kv';
import { recordWriting } from '../../model/history/recordWriting';
import { createWritingHistory } from '../../model/history/writingHistory';
import { workspaceStore } from '../../model/workspace';
import { thisDevice } from '../account/thisDevice';
import { api } from '../accountSync';
import { createHistoryRunner } from './historyRunner';
import { createServiceHistory } from './serviceHistory';

/** A change reaches the service at most this long after it was made. */
const SEND_AFTER_CHANGE_MS = 4000;
/** Other devices' sessions are read at least this often. */
const READ_EVERY_MS = 60_000;

function pageStorage(): Storage | undefined {
  try {
    return localStorage;
  } catch {
    return undefined;
  }
}

export const writingHistory = createWritingHistory({
  kv: createKeyValue(),
  device: thisDevice(pageStorage(), navigator.userAgent, false).id,
});

const servicePass = createServiceHistory({
  history: writingHistory,
  api: api.request,
  account: () => workspaceStore.peekState().account?.id ?? null,
});
export const historySync = createHistoryRunner(servicePass);

let started = false;

export function startWritingHistory(): void {
  if (started) return;
  started = true;
  recordWriting(workspaceStore, writingHistory);
  writingHistory.subscribe(() => historySync.schedule(SEND_AFTER_CHANGE_MS));
  workspaceStore.subscribe((now, before) => {
    if (now.account?.id !== before.account?.id || now.owner !== before.owner) historySync.schedule(0);
  });
  setInterval(() => historySync.schedule(0), READ_EVERY_MS);
  const wake = () => historySync.schedule(0);
  window.addEventListener('focus', wake);
  window.addEventListener('online', wake);
  const hidden = () => void writingHistory.flush().catch(() => undefined);
  window.addEventListener('pagehide', hidden);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') hidden();
  });
}
