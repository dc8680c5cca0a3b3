// Google's identity script, loaded into the page on first need. One load is
// shared by every waiter; a failed load is forgotten so the next call tries again.
import { REQUEST_MS } from '../boundedFetch';
import { DriveFailure } from './driveFailure';

export interface TokenAnswer {
  access_token?: string;
  expires_in?: number | string;
}

export interface TokenClient {
  requestAccessToken(options: { prompt: string }): void;
}

export interface GoogleOAuth2 {
  initTokenClient(config: {
    client_id: string;
    scope: string;
    callback: (answer: TokenAnswer) => void;
    error_callback: (error: unknown) => void;
  }): TokenClient;
  revoke(token: string, done?: () => void): void;
}

type GoogleGlobal = { google?: { accounts?: { oauth2?: GoogleOAuth2 } } };

export function identityObject(): GoogleOAuth2 | undefined {
  return (globalThis as GoogleGlobal).google?.accounts?.oauth2;
}

// One load per page and address, shared by Drive and Google sign-in, so the page
// never holds two copies of the script however the two ask at once.
const loads = new Map<string, Promise<void>>();

/** Adds the script to the page once, whoever asks first; after a failed load the next call tries again. */
export function loadIdentityScript(src: string, page: Document = document): Promise<void> {
  if ((globalThis as GoogleGlobal).google?.accounts) return Promise.resolve();
  let loading = loads.get(src);
  if (loading) return loading;
  loading = new Promise<void>((resolve, reject) => {
    const script = page.createElement('script');
    script.src = src;
    script.async = true;
    // A script that never arrives fails like one that could not load, so a pass waiting on it ends.
    const timer = setTimeout(() => fail(), REQUEST_MS);
    const fail = () => {
      clearTimeout(timer);
      script.remove();
      reject(new Error('gsi'));
    };
    script.onload = () => {
      clearTimeout(timer);
      resolve();
    };
    script.onerror = fail;
    page.head.appendChild(script);
  });
  loads.set(src, loading);
  // Only loads under way are shared; once the script has run, the page's own object answers.
  const settled = () => void loads.delete(src);
  loading.then(settled, settled);
  return loading;
}

export function createIdentityLoader(src: string, doc: () => Document = () => document): () => Promise<GoogleOAuth2> {
  return async () => {
    const ready = identityObject();
    if (ready) return ready;
    try {
      await loadIdentityScript(src, doc());
    } catch {
      throw new DriveFailure('gsi');
    }
    const loaded = identityObject();
    if (!loaded) throw new DriveFailure('gsi');
    return loaded;
  };
}
