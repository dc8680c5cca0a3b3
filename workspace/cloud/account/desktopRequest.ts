// The desktop program's sign-in request, as it arrives in the web edition's
// address, and the loopback address the approved code goes back to.

export interface DesktopRequest {
  port: number;
  state: string;
  challenge: string;
}

const STATE = /^[A-Za-z0-9_-]{16,64}$/;
/** An unpadded base64url SHA-256 value. */
const CHALLENGE = /^[A-Za-z0-9_-]{43}$/;
const PORT = /^[0-9]{1,5}$/;
/** Ports below this belong to system services; the desktop's listener never uses one. */
const LOWEST_PORT = 1024;
const HIGHEST_PORT = 65535;

/** The request in a query string, or null when any part breaks its rule. */
export function parseDesktopRequest(search: string): DesktopRequest | null {
  const query = new URLSearchParams(search);
  const port = query.get('desktop') ?? '';
  const state = query.get('state') ?? '';
  const challenge = query.get('challenge') ?? '';
  if (!PORT.test(port) || !STATE.test(state) || !CHALLENGE.test(challenge)) return null;
  const number = Number(port);
  if (number < LOWEST_PORT || number > HIGHEST_PORT) return null;
  return { port: number, state, challenge };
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
