// The one road to the account service. The web edition sends its session
// cookie on the same origin; the desktop program sends the bearer token it
// keeps in its token file, never cookies, and without a token answers 401
// itself. A network failure, a deadline passed or an answer too big is passed
// on as a failure.
import { isRecord, type JsonRecord } from '../answerGuards';
import { bodyJson, boundedFetch, DEADLINES, type Deadlines, type Limits } from '../boundedFetch';
import { serviceBase, type ShellBridge } from './serviceAddress';

export interface ApiAnswer {
  status: number;
  data: JsonRecord;
  /** The body was not a JSON record (a proxy's or a portal's page, an answer cut short): `data` is empty for that reason. */
  unreadable?: true;
}

export type ApiRequest = (path: string, method?: string, body?: unknown) => Promise<ApiAnswer>;

export interface ApiClient {
  request: ApiRequest;
  /**
   * Opens a stream the service keeps sending on (its events), signed in the
   * same way; it has no deadline of its own: the reader watches its silence.
   */
  stream(path: string, signal: AbortSignal): Promise<{ status: number; body: ReadableStream<Uint8Array> | null }>;
  /** Replaces the desktop token (a sign-in's result, or null on sign-out). */
  setToken(token: string | null): void;
}

export interface ApiEnv {
  fetch: typeof fetch;
  bridge?: ShellBridge;
  deadlines?: Deadlines;
}

/**
 * One answer of the service at the most; exchanges come in pages. Any item
 * the service takes is under its 10 MiB body limit, so a page holds at least
 * one; a bigger answer is refused unread past this point.
 */
export const MAX_SERVICE_ANSWER = 32 * 1024 * 1024;
/** A request body this big may take a while to go up before the answer can begin. */
const SLOW_UPLOAD = 256 * 1024;

type TokenState = { asked: false } | { asked: true; token: string | null };

export function createApiClient(env: ApiEnv): ApiClient {
  const { bridge } = env;
  let token: TokenState = { asked: false };
  let asking: Promise<string | null> | null = null;

  /** Asks the desktop program once per run; later calls use the kept answer. */
  async function desktopToken(b: ShellBridge): Promise<string | null> {
    if (token.asked) return token.token;
    asking ??= b.core.invoke('account_token').then(
      (v) => (typeof v === 'string' && v !== '' ? v : null),
      () => null,
    );
    const got = await asking;
    // A sign-in or sign-out while the question was out has the last word.
    if (!token.asked) token = { asked: true, token: got };
    return token.token;
  }

  async function request(path: string, method?: string, body?: unknown): Promise<ApiAnswer> {
    const verb = method ?? (body === undefined ? 'GET' : 'POST');
    const headers: Record<string, string> = {};
    // Every call that changes something says JSON, body or not: the service
    // refuses cookie-carrying changes without it (a form on another site cannot send it).
    if (body !== undefined || verb !== 'GET') headers['content-type'] = 'application/json';
    if (bridge) {
      const t = await desktopToken(bridge);
      if (t === null) return { status: 401, data: {} };
      headers.authorization = `Bearer ${t}`;
    }
    const sent = body === undefined ? undefined : JSON.stringify(body);
    const { request: total, stall } = env.deadlines ?? DEADLINES;
    const limits: Limits = { total, idle: stall, maxBytes: MAX_SERVICE_ANSWER };
    if (sent !== undefined && sent.length > SLOW_UPLOAD) limits.firstByte = total;
    const answer = await boundedFetch((url, init) => env.fetch(url, init), 'account service request', limits, async () => ({
      url: serviceBase(bridge) + path,
      init: { method: verb, headers, body: sent, credentials: bridge ? 'omit' : 'same-origin' },
    }));
    let data: unknown;
    try {
      data = bodyJson(answer);
    } catch {
      data = undefined;
    }
    return isRecord(data) ? { status: answer.status, data } : { status: answer.status, data: {}, unreadable: true };
  }

  async function stream(path: string, signal: AbortSignal) {
    const headers: Record<string, string> = { accept: 'text/event-stream' };
    if (bridge) {
      const t = await desktopToken(bridge);
      if (t === null) return { status: 401, body: null };
      headers.authorization = `Bearer ${t}`;
    }
    const answer = await env.fetch(serviceBase(bridge) + path, {
      headers,
      credentials: bridge ? 'omit' : 'same-origin',
      cache: 'no-store',
      signal,
    });
    return { status: answer.status, body: answer.body };
  }

  return {
    request,
    stream,
    setToken(next) {
      token = { asked: true, token: next };
    },
  };
}
