// Signing in with the recovery code, which the service replaces with a new one.
import type { ApiRequest } from './apiRequest';

/** The trimmed field needs this many characters before the code is sent. */
export const MIN_RECOVERY_INPUT = 10;

export type RecoveryOutcome = { kind: 'signedIn'; code: string } | { kind: 'tooMany' } | { kind: 'wrong' };

/** Sends the code exactly as typed. */
export async function signInWithRecoveryCode(api: ApiRequest, typed: string): Promise<RecoveryOutcome> {
  const answer = await api('/auth/recover', 'POST', { code: typed });
  if (answer.status === 429) return { kind: 'tooMany' };
  if (answer.status === 200 && typeof answer.data.recoveryCode === 'string')
    return { kind: 'signedIn', code: answer.data.recoveryCode };
  return { kind: 'wrong' };
}
