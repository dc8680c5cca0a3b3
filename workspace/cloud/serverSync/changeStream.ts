// The account's stream of changes: while the page wants it, one connection to
// the service's event stream tells which book another device changed, so this
// device pulls that book within a moment instead of at its next timer. A
// stream that ends, fails or falls silent is opened again after a jittered
// pause, and every opening is followed by a full pass, so nothing said while
// it was away is missed. Everything the service sends is checked: a stream
// that says nonsense or too much is dropped like a dead one.

/** No byte (event or heartbeat) for this long: the connection is dead even if the socket says nothing. */
export const SILENCE_MS = 60_000;
/** Pauses before opening again: from the first, doubling to the last, each taken at 50–100 %. */
export const RETRY_FIRST_MS = 1_000;
export const RETRY_LAST_MS = 60_000;
/** The service closed this stream for a newer one of the account: try again only after a long pause, never in a fight. */
export const REPLACED_RETRY_MS = 5 * 60_000;
/** An event longer than this is not one the service sends. */
const MAX_EVENT_CHARS = 16 * 1024;

export interface StreamAnswer {
  status: number;
  body: ReadableStream<Uint8Array> | null;
}

export interface ChangeStreamDeps {
  /** Opens the stream, asking for the changes after `since` when given. */
  open(since: number | undefined, signal: AbortSignal): Promise<StreamAnswer>;
  /** The account changed this book, up to number `seq`. */
  changed(book: string, seq: number): void;
  /** The stream opened (healthy) or was lost. */
  health(healthy: boolean): void;
  /** A full pass is due: the stream has just opened, or the service had too much to list. */
  catchUp(): void;
  /** The service no longer knows this session: a pass will find out and sign out. */
  refused(): void;
  setTimeout?: (run: () => void, ms: number) => unknown;
  clearTimeout?: (timer: unknown) => void;
  random?: () => number;
}

export interface ChangeStream {
  /** Holds the stream while `on` (signed in, page visible, online); lets it go otherwise. */
  want(on: boolean): void;
  /** Open, and the service has said hello. */
  readonly healthy: boolean;
  /** The account's other streams the service reports: another device is watching. */
  readonly watchers: number;
}

interface Event {
  name: string;
  data: string;
}

/** Splits the text of a stream into events; comments (heartbeats) give nothing. */
export function createEventParser(emit: (event: Event) => void) {
  let pending = '';
  return (text: string): boolean => {
    pending += text.replace(/\r\n?/g, '\n');
    for (let end = pending.indexOf('\n\n'); end >= 0; end = pending.indexOf('\n\n')) {
      const block = pending.slice(0, end);
      pending = pending.slice(end + 2);
      let name = 'message';
      const data: string[] = [];
      for (const line of block.split('\n')) {
        if (line === '' || line.startsWith(':')) continue;
        const colon = line.indexOf(':');
        const field = colon < 0 ? line : line.slice(0, colon);
        const value = colon < 0 ? '' : line.slice(colon + 1).replace(/^ /, '');
        if (field === 'event') name = value;
        else if (field === 'data') data.push(value);
      }
      if (data.length) emit({ name, data: data.join('\n') });
    }
    return pending.length <= MAX_EVENT_CHARS;
  };
}

function record(data: string): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(data);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

const isCount = (v: unknown): v is number => typeof v === 'number' && Number.isSafeInteger(v) && v >= 0;

export function createChangeStream(deps: ChangeStreamDeps): ChangeStream {
  const later = deps.setTimeout ?? ((run, ms) => setTimeout(run, ms));
  const cancel = deps.clearTimeout ?? ((t) => clearTimeout(t as ReturnType<typeof setTimeout>));
  const random = deps.random ?? Math.random;
  let wanted = false;
  let healthy = false;
  let watchers = 0;
  let since: number | undefined;
  let failures = 0;
  let connection: AbortController | null = null;
  let retry: unknown = null;

  function setHealthy(next: boolean): void {
    if (!next) watchers = 0;
    if (healthy === next) return;
    healthy = next;
    deps.health(next);
  }

  /** Ends this connection; when still wanted, opens another after a pause. */
  function lost(controller: AbortController, pause?: number): void {
    if (connection !== controller) return;
    connection = null;
    controller.abort();
    setHealthy(false);
    if (!wanted) return;
    const full = Math.min(RETRY_LAST_MS, RETRY_FIRST_MS * 2 ** Math.min(failures, 16));
    failures++;
    const wait = pause ?? full * (0.5 + random() / 2);
    retry = later(() => {
      retry = null;
      if (wanted && !connection) void connect();
    }, wait);
  }

  async function connect(): Promise<void> {
    const controller = new AbortController();
    connection = controller;
    let silence: unknown = null;
    const alive = () => {
      if (silence !== null) cancel(silence);
      silence = later(() => lost(controller), SILENCE_MS);
    };
    let replaced = false;
    const take = createEventParser((event) => {
      const data = record(event.data);
      if (!data) return;
      if (event.name === 'hello' && isCount(data.seq)) {
        since = Math.max(since ?? 0, data.seq);
        watchers = isCount(data.watchers) ? data.watchers : 0;
        failures = 0;
        setHealthy(true);
        deps.catchUp();
      } else if (event.name === 'change' && typeof data.book === 'string' && data.book.length <= 200 && isCount(data.seq)) {
        since = Math.max(since ?? 0, data.seq);
        deps.changed(data.book, data.seq);
      } else if (event.name === 'watchers' && isCount(data.watchers)) {
        watchers = data.watchers;
      } else if (event.name === 'resync') {
        deps.catchUp();
      } else if (event.name === 'closed' && data.reason === 'replaced') {
        replaced = true;
      }
    });
    alive();
    try {
      const answer = await deps.open(since, controller.signal);
      if (connection !== controller) return void answer.body?.cancel().catch(() => undefined);
      if (answer.status === 401) {
        void answer.body?.cancel().catch(() => undefined);
        connection = null;
        if (silence !== null) cancel(silence);
        setHealthy(false);
        deps.refused();
        return;
      }
      if (answer.status !== 200 || !answer.body) {
        void answer.body?.cancel().catch(() => undefined);
        return lost(controller);
      }
      const reader = answer.body.getReader();
      const text = new TextDecoder();
      controller.signal.addEventListener('abort', () => void reader.cancel().catch(() => undefined), { once: true });
      for (;;) {
        const { done, value } = await reader.read();
        if (done || connection !== controller) break;
        alive();
        if (!take(text.decode(value, { stream: true }))) break;
      }
    } catch {
      // A network failure or an abort: the same as an end.
    } finally {
      if (silence !== null) cancel(silence);
    }
    lost(controller, replaced ? REPLACED_RETRY_MS : undefined);
  }

  return {
    want(on) {
      wanted = on;
      if (on) {
        if (!connection && retry === null) void connect();
        return;
      }
      if (retry !== null) cancel(retry);
      retry = null;
      const open = connection;
      connection = null;
      open?.abort();
      setHealthy(false);
    },
    get healthy() {
      return healthy;
    },
    get watchers() {
      return healthy ? watchers : 0;
    },
  };
}
