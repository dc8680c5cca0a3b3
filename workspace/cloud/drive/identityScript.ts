// Google's identity script, loaded into the page on first need. One load is
// shared by every waiter; a failed load is forgotten so the next call tries again.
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

export function createIdentityLoader(src: string, doc: () => Document = () => document): () => Promise<GoogleOAuth2> {
  let loading: Promise<GoogleOAuth2> | null = null;
  return () => {
    const ready = identityObject();
    if (ready) return Promise.resolve(ready);
    if (loading) return loading;
    loading = new Promise<GoogleOAuth2>((resolve, reject) => {
      const page = doc();
      const script = page.createElement('script');
      script.src = src;
      script.async = true;
      const fail = () => {
        loading = null;
        script.remove();
        reject(new DriveFailure('gsi'));
      };
      script.onload = () => {
        const loaded = identityObject();
        if (loaded) resolve(loaded);
        else fail();
      };
      script.onerror = fail;
      page.head.appendChild(script);
    });
    return loading;
  };
}
