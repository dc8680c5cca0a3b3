// What the account dialog's message line says when an action fails.
import type { TextKey } from '../../i18n/translate';

/** The user closed the passkey prompt: that is no failure to report. */
const CANCELLED = new Set(['NotAllowedError', 'AbortError']);

/** The message key for a failed dialog action, or null for none. */
export function actionFailure(error: unknown, webAuthn: boolean): TextKey | null {
  const name = typeof error === 'object' && error !== null ? (error as { name?: unknown }).name : undefined;
  if (typeof name === 'string' && CANCELLED.has(name)) return null;
  return webAuthn ? 'failed' : 'passkeyUnsupported';
}
