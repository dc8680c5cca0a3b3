// Every request to Drive or the account service has a deadline, and every
// answer a size limit that holds whatever the answer says of its own size: a
// stalled, trickling or endless answer fails the request (and so the pass)
// instead of holding sync at "syncing" or filling memory.
import { BoundedBytes } from '../model/boundedBytes';

/** No sign of life for this long (no answer yet, or no new bytes of it): the peer has stalled. */
export const STALL_MS = 30_000;
/** A listing, an exchange, a chapter's text or a metadata change: done within this, or failed. */
export const REQUEST_MS = 120_000;
/** Media go up and down in one request each; slow links get this long, never for ever. */
export const MEDIA_MS = 15 * 60_000;

/** The three deadlines together; tests pass shorter ones to see a stall end. */
export interface Deadlines {
  stall: number;
  request: number;
  media: number;
}

export const DEADLINES: Deadlines = { stall: STALL_MS, request: REQUEST_MS, media: MEDIA_MS };

export interface Limits {
  /** The whole request, from the first byte sent to the last byte read. */
  total: number;
  /** Between bytes of the answer, and before the answer begins unless `firstByte` says otherwise. */
  idle: number;
  /** Before the answer begins: an upload's progress cannot be seen, so it waits for the whole deadline. */
  firstByte?: number;
  /** Bytes of the answer's body read at the most. */
  maxBytes: number;
}

/** The request took longer than its deadline, or stalled. */
export class TimedOut extends Error {
  constructor(readonly what: string) {
    super(`${what} timed out`);
    this.name = 'TimedOut';
  }
}

/** The answer's body grew past its limit; reading stopped there. */
export class AnswerTooBig extends Error {
  constructor(readonly limit: number) {
    super(`answer larger than ${limit} bytes`);
    this.name = 'AnswerTooBig';
  }
}

export interface BoundedAnswer {
  status: number;
  headers: Headers;
  body: Uint8Array<ArrayBuffer>;
}

export type Send = (input: string, init: RequestInit) => Promise<Response>;

/**
 * A deadline as an AbortSignal: `alive` pushes the idle timer back, `stop`
 * ends both timers. The signal aborts with a TimedOut reason.
 */
export function deadline(limits: Pick<Limits, 'total' | 'idle'>, what: string, idleFirst = limits.idle) {
  const controller = new AbortController();
  const expire = () => controller.abort(new TimedOut(what));
  const whole = setTimeout(expire, limits.total);
  let idle = setTimeout(expire, idleFirst);
  return {
    signal: controller.signal,
    alive() {
      clearTimeout(idle);
      idle = setTimeout(expire, limits.idle);
    },
    stop() {
      clearTimeout(whole);
      clearTimeout(idle);
    },
  };
}

/** Waits for `work`, or fails with the signal's reason once it aborts. */
export function unlessAborted<T>(signal: AbortSignal, work: Promise<T>): Promise<T> {
  if (signal.aborted) return Promise.reject(signal.reason);
  return new Promise<T>((resolve, reject) => {
    const abort = () => reject(signal.reason);
    signal.addEventListener('abort', abort, { once: true });
    work.then(
      (value) => (signal.removeEventListener('abort', abort), resolve(value)),
      (error) => (signal.removeEventListener('abort', abort), reject(error)),
    );
  });
}

/** Reads a body chunk by chunk, counting: it stops at the limit whatever the headers said. */
async function readCounted(response: Response, maxBytes: number, alive: () => void, signal: AbortSignal): Promise<Uint8Array<ArrayBuffer>> {
  if (!response.body) return new Uint8Array();
  const reader = response.body.getReader();
  // A body that does not follow the request's signal is stopped here.
  const stop = () => void reader.cancel(signal.reason).catch(() => undefined);
  signal.addEventListener('abort', stop, { once: true });
  const body = new BoundedBytes(maxBytes);
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (signal.aborted) throw signal.reason;
      if (done) break;
      alive();
      if (!body.add(value)) throw new AnswerTooBig(maxBytes);
    }
  } catch (error) {
    await reader.cancel().catch(() => undefined);
    throw error;
  } finally {
    signal.removeEventListener('abort', stop);
  }
  return body.joined();
}

/**
 * One request within its limits. `prepare` runs inside the deadline (a token
 * to fetch, say) and gives the request to send.
 */
export async function boundedFetch(
  send: Send,
  what: string,
  limits: Limits,
  prepare: () => Promise<{ url: string; init: RequestInit }>,
): Promise<BoundedAnswer> {
  const clock = deadline(limits, what, limits.firstByte ?? limits.idle);
  try {
    const { url, init } = await unlessAborted(clock.signal, prepare());
    const response = await unlessAborted(clock.signal, send(url, { ...init, signal: clock.signal }));
    clock.alive();
    const body = await unlessAborted(clock.signal, readCounted(response, limits.maxBytes, clock.alive, clock.signal));
    return { status: response.status, headers: response.headers, body };
  } catch (error) {
    // An abort surfaces as the platform's AbortError: the deadline is the reason.
    throw clock.signal.aborted ? clock.signal.reason : error;
  } finally {
    clock.stop();
  }
}

const utf8 = new TextDecoder();

export function bodyText(answer: BoundedAnswer): string {
  return utf8.decode(answer.body);
}

/** The body as JSON; a body that is not JSON fails. */
export function bodyJson(answer: BoundedAnswer): unknown {
  return JSON.parse(bodyText(answer));
}
