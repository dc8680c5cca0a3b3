// The desktop program's sign-in request, as it arrives in the web edition's
// address, and the loopback address the approved code goes back to.

export interface DesktopRequest {
  port: number;
  state: string;
  challenge: string;
  /** The code the desktop window shows while it waits, like "K7QF29XD". */
  confirm: string;
}

const STATE = /^[A-Za-z0-9_-]{16,64}$/;
/** An unpadded base64url SHA-256 value. */
const CHALLENGE = /^[A-Za-z0-9_-]{43}$/;
const PORT = /^[0-9]{1,5}$/;
/** No 0/O or 1/I: the code is read off one screen and compared on another. */
const CODE_ALPHABET = '23456789ABCDEFGHJKLMNPQRSTUVWXYZ';
const CONFIRM = /^[2-9A-HJ-NP-Z]{8}$/;
/** Ports below this belong to system services; the desktop's listener never uses one. */
const LOWEST_PORT = 1024;
const HIGHEST_PORT = 65535;

/**
 * The request in a query string, or null when any part breaks its rule. A
 * request without the window's code is none: without it the writer could not
 * tell a link someone else made from the one the desktop opened.
 */
export function parseDesktopRequest(search: string): DesktopRequest | null {
  const query = new URLSearchParams(search);
  const port = query.get('desktop') ?? '';
  const state = query.get('state') ?? '';
  const challenge = query.get('challenge') ?? '';
  const confirm = query.get('confirm') ?? '';
  if (!PORT.test(port) || !STATE.test(state) || !CHALLENGE.test(challenge) || !CONFIRM.test(confirm)) return null;
  const number = Number(port);
  if (number < LOWEST_PORT || number > HIGHEST_PORT) return null;
  return { port: number, state, challenge, confirm };
}

/** A fresh code for the desktop window to show while it waits (40 random bits). */
export function newConfirmationCode(random: (bytes: Uint8Array) => Uint8Array = (b) => crypto.getRandomValues(b)): string {
  return [...random(new Uint8Array(8))].map((byte) => CODE_ALPHABET[byte % CODE_ALPHABET.length]).join('');
}

/** "K7QF29XD" as people read it: "K7QF-29XD". */
export function shownCode(code: string): string {
  return `${code.slice(0, 4)}-${code.slice(4)}`;
}

/** Where the browser goes with the code: the desktop's one-shot listener on 127.0.0.1. */
export function loopbackAddress(request: DesktopRequest, code: string): string {
  return `http://127.0.0.1:${request.port}/?code=${encodeURIComponent(code)}&state=${encodeURIComponent(request.state)}`;
}

/** Asks the service for the one-time code bound to the request's challenge; null when none came. */
export async function desktopCode(
  api: (path: string, method?: string, body?: unknown) => Promise<{ status: number; data: Record<string, unknown> }>,
  request: DesktopRequest,
): Promise<string | null> {
  try {
    const answer = await api('/auth/desktop/code', 'POST', { challenge: request.challenge });
    const code = answer.data.code;
    return answer.status === 200 && typeof code === 'string' && code !== '' ? code : null;
  } catch {
    return null;
  }
}
