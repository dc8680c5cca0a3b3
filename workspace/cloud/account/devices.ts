// The account's devices: a new one let in by a short code typed on a device
// already signed in, the list of signed-in devices with a way to sign each
// out, the passkeys with a way to remove one, and a fresh recovery code after
// a passkey check.
import { isCount, isRecord, isText } from '../answerGuards';
import type { ApiRequest } from './apiRequest';
import { authenticate, ServiceRefused } from './passkeys';

/** How often a waiting device asks whether it was let in. */
export const DEVICE_POLL_MS = 2000;

export interface DeviceRequest {
  /** Shown on this device and typed on the other, like "K7QF-29XD". */
  code: string;
  /** This device's secret for asking whether it was let in; never shown. */
  poll: string;
  description: string;
  expires: number;
}

export async function startDeviceRequest(api: ApiRequest): Promise<DeviceRequest> {
  const answer = await api('/auth/device/start', 'POST', {});
  const d = answer.data;
  if (answer.status !== 200 || !isText(d.code) || !isText(d.poll) || !isText(d.description) || !isCount(d.expires))
    throw new ServiceRefused(answer.status);
  return { code: d.code, poll: d.poll, description: d.description, expires: d.expires };
}

export type PollOutcome = 'waiting' | 'approved' | 'expired';

/** One question; a network failure or a refusal of another kind counts as still waiting. */
export async function pollDeviceRequest(api: ApiRequest, poll: string): Promise<PollOutcome> {
  const answer = await api('/auth/device/poll', 'POST', { poll }).catch(() => null);
  if (!answer) return 'waiting';
  if (answer.status === 410) return 'expired';
  return answer.status === 200 && answer.data.approved === true ? 'approved' : 'waiting';
}

export type CodeOutcome = { kind: 'found'; description: string } | { kind: 'unknown' } | { kind: 'tooMany' };

async function withCode(api: ApiRequest, path: string, code: string): Promise<CodeOutcome> {
  const answer = await api(path, 'POST', { code });
  if (answer.status === 429) return { kind: 'tooMany' };
  if (answer.status === 200 && isText(answer.data.description)) return { kind: 'found', description: answer.data.description };
  if (answer.status === 404) return { kind: 'unknown' };
  throw new ServiceRefused(answer.status);
}

/** What is asking to be let in under a code. */
export const lookUpDevice = (api: ApiRequest, code: string) => withCode(api, '/devices/lookup', code);
/** Lets the device waiting under the code into this account. */
export const approveDevice = (api: ApiRequest, code: string) => withCode(api, '/devices/approve', code);

export interface SignedInDevice {
  id: string;
  description: string;
  lastSeen: number;
  /** The device this list is shown on. */
  current: boolean;
}

export async function listDevices(api: ApiRequest): Promise<SignedInDevice[]> {
  const answer = await api('/devices');
  if (answer.status !== 200 || !Array.isArray(answer.data.devices)) throw new ServiceRefused(answer.status);
  return answer.data.devices.flatMap((d) =>
    isRecord(d) && isText(d.id) && isText(d.description) && isCount(d.lastSeen)
      ? [{ id: d.id, description: d.description, lastSeen: d.lastSeen, current: d.current === true }]
      : [],
  );
}

export async function signDeviceOut(api: ApiRequest, id: string): Promise<void> {
  const answer = await api(`/devices/${encodeURIComponent(id)}`, 'DELETE');
  if (answer.status !== 200 && answer.status !== 404) throw new ServiceRefused(answer.status);
}

export interface AccountPasskey {
  id: string;
  /** What added it ("Chrome on Linux"); empty for passkeys older than such names. */
  description: string;
  created: number;
}

/** The account's passkeys, oldest first. */
export async function listPasskeys(api: ApiRequest): Promise<AccountPasskey[]> {
  const answer = await api('/passkeys');
  if (answer.status !== 200 || !Array.isArray(answer.data.passkeys)) throw new ServiceRefused(answer.status);
  return answer.data.passkeys.flatMap((p) =>
    isRecord(p) && isText(p.id) && isCount(p.created)
      ? [{ id: p.id, created: p.created, description: isText(p.description) ? p.description : '' }]
      : [],
  );
}

/**
 * Removes one of the account's passkeys. The service asks for a passkey
 * sign-in of the last few minutes first, and keeps the account's last way in.
 */
export type PasskeyRemoval = 'removed' | 'signInAgain' | 'lastWayIn';

export async function removePasskey(api: ApiRequest, id: string): Promise<PasskeyRemoval> {
  const answer = await api(`/passkeys/${encodeURIComponent(id)}`, 'DELETE');
  // Gone already (removed from another device meanwhile) is what was asked.
  if (answer.status === 200 || answer.status === 404) return 'removed';
  if (answer.status === 403) return 'signInAgain';
  if (answer.status === 409) return 'lastWayIn';
  throw new ServiceRefused(answer.status);
}

/** A new recovery code, after one of the account's passkeys answers; the old code stops working. */
export async function freshRecoveryCode(api: ApiRequest): Promise<string> {
  const answer = await authenticate(api, '/auth/recovery-code/options', '/auth/recovery-code/verify');
  if (!isText(answer.recoveryCode)) throw new ServiceRefused(200);
  return answer.recoveryCode;
}

/** Why the service ended this device's session, as `/me` tells it afterwards. */
export type EndedBy = 'recovery' | 'signed-out' | 'unknown';

export function endedBy(data: Record<string, unknown>): EndedBy {
  return data.ended === 'recovery' || data.ended === 'signed-out' ? data.ended : 'unknown';
}
