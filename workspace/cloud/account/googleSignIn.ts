// Google sign-in in the web edition: Google's identity script, loaded only when
// the account dialog shows its button, and the ID token handed to the service.
// Google's addresses and the web client id are deployment values.
import type { ApiRequest } from './apiRequest';
import { GOOGLE_IDENTITY_SCRIPT as GOOGLE_SCRIPT_URL, GOOGLE_WEB_CLIENT_ID } from '../drive/driveConfig';
import { loadIdentityScript } from '../drive/identityScript';

interface GoogleIdentity {
  accounts: {
    id: {
      initialize(options: { client_id: string; ux_mode: 'popup'; callback(answer: { credential?: string }): void }): void;
      renderButton(element: HTMLElement, options: Record<string, string>): void;
    };
  };
}

async function loadScript(src: string): Promise<GoogleIdentity> {
  await loadIdentityScript(src);
  const google = (window as unknown as { google?: GoogleIdentity }).google;
  if (!google?.accounts?.id) throw new Error('gsi');
  return google;
}

const identity = () => loadScript(GOOGLE_SCRIPT_URL);

/** Whether this build can offer Google sign-in at all. */
export const googleConfigured = () => GOOGLE_WEB_CLIENT_ID !== '';

/** Draws Google's button into the element; rejects when the script does not load. */
export async function renderGoogleButton(element: HTMLElement, lang: string, onCredential: (credential: string) => void) {
  const google = await identity();
  google.accounts.id.initialize({
    client_id: GOOGLE_WEB_CLIENT_ID,
    ux_mode: 'popup',
    callback: (answer) => {
      if (typeof answer.credential === 'string') onCredential(answer.credential);
    },
  });
  google.accounts.id.renderButton(element, { theme: 'outline', size: 'large', text: 'continue_with', shape: 'pill', locale: lang });
}

export type GoogleOutcome =
  | { kind: 'code'; code: string }
  | { kind: 'linked' }
  | { kind: 'signedIn' }
  | { kind: 'elsewhere' }
  | { kind: 'failed' };

export async function signInWithGoogle(api: ApiRequest, credential: string): Promise<GoogleOutcome> {
  const answer = await api('/auth/google', 'POST', { credential });
  if (answer.status === 409) return { kind: 'elsewhere' };
  if (answer.status !== 200) return { kind: 'failed' };
  if (typeof answer.data.recoveryCode === 'string') return { kind: 'code', code: answer.data.recoveryCode };
  return answer.data.linked === true ? { kind: 'linked' } : { kind: 'signedIn' };
}
