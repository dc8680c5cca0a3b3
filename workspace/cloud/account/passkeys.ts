// The passkey ceremonies against the service: the service's JSON options go to
// the browser's WebAuthn through @simplewebauthn/browser (loaded on first use),
// and the browser's JSON result goes back unchanged.
import { loadOnce } from '../../loadOnce';
import type { ApiRequest } from './apiRequest';

type WebAuthnHelper = typeof import('@simplewebauthn/browser');

const loadHelper = () => loadOnce<WebAuthnHelper>('webauthn', () => import('@simplewebauthn/browser'));

/** A refused call of the service: the action fails with the status. */
export class ServiceRefused extends Error {
  constructor(readonly status: number) {
    super(`the service answered ${status}`);
  }
}

async function post(api: ApiRequest, path: string, body: unknown): Promise<Record<string, unknown>> {
  const answer = await api(path, 'POST', body);
  if (answer.status !== 200) throw new ServiceRefused(answer.status);
  return answer.data;
}

async function register(api: ApiRequest, optionsPath: string, verifyPath: string, body: unknown) {
  const { startRegistration } = await loadHelper();
  const options = await post(api, optionsPath, body);
  const response = await startRegistration({ optionsJSON: options as never });
  return post(api, verifyPath, { response });
}

/** Creates an account; gives its recovery code. */
export async function createAccount(api: ApiRequest, name: string): Promise<string> {
  const answer = await register(api, '/auth/register/options', '/auth/register/verify', { name: name.trim() });
  return typeof answer.recoveryCode === 'string' ? answer.recoveryCode : '';
}

/** A passkey answers the service's challenge; gives the verify call's answer. */
export async function authenticate(api: ApiRequest, optionsPath: string, verifyPath: string) {
  const { startAuthentication } = await loadHelper();
  const options = await post(api, optionsPath, {});
  const response = await startAuthentication({ optionsJSON: options as never });
  return post(api, verifyPath, { response });
}

export async function signInWithPasskey(api: ApiRequest): Promise<void> {
  await authenticate(api, '/auth/login/options', '/auth/login/verify');
}

/** One more passkey for the signed-in account. */
export async function addPasskey(api: ApiRequest): Promise<void> {
  await register(api, '/auth/passkey/options', '/auth/passkey/verify', {});
}

/** Whether the platform offers WebAuthn at all. */
export function passkeysAvailable(): boolean {
  return typeof window !== 'undefined' && typeof window.PublicKeyCredential === 'function';
}
