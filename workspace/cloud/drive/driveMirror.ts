// The Drive mirror put together: token, client, status, connection, passes and
// the triggers that start them. Everything it needs from the page comes in
// through `MirrorEnv`, so tests can build one over their own store and fetch.
import { bodyJson, boundedFetch, DEADLINES } from '../boundedFetch';
import type { MediaStore } from '../../model/media';
import type { WorkspaceStore } from '../../model/store';
import { createDriveApi } from './driveApi';
import { hasDriveChanges } from './driveChanges';
import { createDriveConnection, type DriveConnection } from './driveConnection';
import { isRecord, text } from './driveGuards';
import { runDrivePass, type ChangeMark } from './drivePass';
import { createDriveScheduler, type DriveScheduler } from './driveScheduler';
import { createDriveStatus, type DriveStatusStore } from './driveStatus';
import { createDriveTokens, type DriveTokenEnv } from './driveToken';
import { identityObject } from './identityScript';
import type { DriveHistory } from '../history/driveHistory';

/** Focus, visibility and the network coming back: a short wait lets a burst of these settle. */
export const WAKE_DELAY = 300;
/** While all is quiet, Drive is looked at once a minute for changes made elsewhere. */
export const IDLE_INTERVAL = 60_000;

export interface MirrorEnv extends Omit<DriveTokenEnv, 'now'> {
  store: WorkspaceStore;
  media: MediaStore;
  generation(): number;
  apiOrigin: string;
  fetch: typeof fetch;
  storage(): Storage | undefined;
  online(): boolean;
  now(): number;
  history?: DriveHistory;
}

export interface DriveMirror extends DriveConnection {
  status: DriveStatusStore;
  scheduler: DriveScheduler;
  /** Installs the triggers; the returned function removes them. */
  start(win?: Window): () => void;
}

/** An e-mail address in a small record. */
const ABOUT_BYTES = 64 * 1024;

async function aboutEmail(env: MirrorEnv, token: string): Promise<string> {
  const { request, stall } = DEADLINES;
  const answer = await boundedFetch((url, init) => env.fetch(url, init), 'drive account', { total: request, idle: stall, maxBytes: ABOUT_BYTES }, async () => ({
    url: `${env.apiOrigin}/drive/v3/about?fields=user(emailAddress)`,
    init: { headers: { authorization: `Bearer ${token}` } },
  }));
  if (answer.status < 200 || answer.status > 299) return '';
  const value = bodyJson(answer);
  return (isRecord(value) && isRecord(value.user) && text(value.user.emailAddress)) || '';
}

export function createDriveMirror(env: MirrorEnv): DriveMirror {
  const { store } = env;
  const status = createDriveStatus(env.now);
  const tokens = createDriveTokens(env);
  const api = createDriveApi({ token: () => tokens.get(false), dropToken: () => tokens.clear(), origin: env.apiOrigin, fetch: env.fetch });
  const changeMarks = new Map<string, ChangeMark>();
  const scheduler = createDriveScheduler({
    status,
    online: env.online,
    pass: () =>
      runDrivePass({
        store,
        media: env.media,
        api,
        token: () => tokens.get(false),
        generation: env.generation,
        connected: () => status.get().status !== 'off',
        changeMarks,
        now: env.now,
        history: env.history,
      }),
  });
  const connection = createDriveConnection({
    store,
    status,
    tokens,
    storage: env.storage,
    email: (token) => aboutEmail(env, token),
    signOut(token) {
      const shell = env.shell();
      if (shell) void shell.core.invoke('google_sign_out').catch(() => undefined);
      else if (token) {
        try {
          identityObject()?.revoke(token);
        } catch {
          // a failed revoke changes nothing here: the local disconnect goes ahead
        }
      }
    },
    runPass: () => void scheduler.run(),
    schedulePass: (delay) => scheduler.schedule(delay),
  });

  function start(win?: Window): () => void {
    const stops: (() => void)[] = [];
    let started = false;
    stops.push(
      store.subscribe((now, before) => {
        if (now.ready && !started) {
          started = true;
          void connection.ownerChanged();
        } else if (started && now.owner !== before.owner) {
          void connection.ownerChanged();
        }
        const state = status.get().status;
        if (now.books !== before.books && state !== 'off' && state !== 'needs-auth' && hasDriveChanges(now)) scheduler.schedule();
      }),
    );
    if (store.getState().ready) {
      started = true;
      void connection.ownerChanged();
    }
    if (win) {
      const wake = () => {
        if (status.get().status !== 'off') scheduler.schedule(WAKE_DELAY);
      };
      const visible = () => {
        if (win.document.visibilityState === 'visible') wake();
      };
      win.addEventListener('online', wake);
      win.addEventListener('focus', wake);
      win.document.addEventListener('visibilitychange', visible);
      const minute = win.setInterval(() => {
        if (status.get().status === 'idle') scheduler.schedule(WAKE_DELAY);
      }, IDLE_INTERVAL);
      stops.push(() => {
        win.removeEventListener('online', wake);
        win.removeEventListener('focus', wake);
        win.document.removeEventListener('visibilitychange', visible);
        win.clearInterval(minute);
      });
    }
    return () => {
      for (const stop of stops) stop();
      scheduler.stop();
    };
  }

  return {
    ...connection,
    disconnect() {
      // Another Google account may come next; its change list is another one.
      changeMarks.clear();
      connection.disconnect();
    },
    status,
    scheduler,
    start,
  };
}
