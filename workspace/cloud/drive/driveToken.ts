// The Google access token of the running workspace, shared by every owner.
// Inside the desktop shell it comes from the shell's `google_token`; in the web
// edition from Google's identity script. A valid cached token is always reused.
import { DriveFailure } from './driveFailure';
import type { GoogleOAuth2 } from './identityScript';

/** A token with less life left than this is not handed out: a pass must not outlive it. */
export const TOKEN_MARGIN = 60_000;
/** The user may take a while to pick an account; a silent request answers quickly or never. */
export const INTERACTIVE_WAIT = 120_000;
export const SILENT_WAIT = 15_000;
/** Google's usual lifetime, assumed when an answer does not say. */
const DEFAULT_LIFETIME = 3600;

export interface ShellBridge {
  core: { invoke(name: string, args?: unknown): Promise<unknown> };
}

export interface DriveTokenEnv {
  now(): number;
  shell(): ShellBridge | undefined;
  loadIdentity(): Promise<GoogleOAuth2>;
  clientId: string;
  scope: string;
  setTimer(run: () => void, ms: number): () => void;
}

export interface DriveTokens {
  /** The token, or a failure "auth" (none to be had) or "gsi" (the identity script did not load). */
  get(interactive: boolean): Promise<string>;
  clear(): void;
  /** The cached token, empty when there is none. */
  readonly current: string;
}

function lifetime(value: unknown): number {
  const seconds = typeof value === 'string' ? Number(value) : value;
  return typeof seconds === 'number' && Number.isFinite(seconds) && seconds >= 0 ? seconds : DEFAULT_LIFETIME;
}

export function createDriveTokens(env: DriveTokenEnv): DriveTokens {
  let token = '';
  let expiry = 0;
  const keep = (value: string, seconds: unknown) => {
    token = value;
    expiry = env.now() + lifetime(seconds) * 1000;
    return value;
  };

  async function fromShell(shell: ShellBridge, interactive: boolean): Promise<string> {
    let answer: unknown;
    try {
      answer = await shell.core.invoke('google_token', { interactive });
    } catch {
      throw new DriveFailure('auth');
    }
    const record = answer as { access_token?: unknown; expires_in?: unknown } | null;
    if (!record || typeof record.access_token !== 'string' || !record.access_token) throw new DriveFailure('auth');
    return keep(record.access_token, record.expires_in);
  }

  async function fromIdentityScript(interactive: boolean): Promise<string> {
    // A build without a client id cannot ask Google at all.
    if (!env.clientId) throw new DriveFailure('auth');
    const oauth2 = await env.loadIdentity();
    return new Promise<string>((resolve, reject) => {
      let settled = false;
      const settle = (outcome: () => void) => {
        if (settled) return;
        settled = true;
        stop();
        outcome();
      };
      const stop = env.setTimer(() => settle(() => reject(new DriveFailure('auth'))), interactive ? INTERACTIVE_WAIT : SILENT_WAIT);
      try {
        const client = oauth2.initTokenClient({
          client_id: env.clientId,
          scope: env.scope,
          callback: (answer) => {
            // A late answer is still worth keeping for the next caller.
            const value = typeof answer?.access_token === 'string' && answer.access_token ? keep(answer.access_token, answer.expires_in) : '';
            settle(() => (value ? resolve(value) : reject(new DriveFailure('auth'))));
          },
          error_callback: () => settle(() => reject(new DriveFailure('auth'))),
        });
        client.requestAccessToken({ prompt: interactive ? 'select_account' : '' });
      } catch {
        settle(() => reject(new DriveFailure('auth')));
      }
    });
  }

  return {
    async get(interactive) {
      if (token && env.now() < expiry - TOKEN_MARGIN) return token;
      const shell = env.shell();
      return shell ? fromShell(shell, interactive) : fromIdentityScript(interactive);
    },
    clear() {
      token = '';
      expiry = 0;
    },
    get current() {
      return token;
    },
  };
}
