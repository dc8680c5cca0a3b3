// The writing history of the current owner: this device's log, written by the
// editor's hand-overs, beside the logs other devices sent. Kept in the key-value
// database under keys of its own (not in the Workspace), and written a moment
// after it changes, so typing pays for nothing but the hand-over.
import type { KeyValue } from '../kv';
import { createSaveTimer } from '../saveTimer';
import { foldOld, mergeById } from './logMerge';
import { asSession, asSessions } from './sessionGuard';
import { isOver, localDay, noteWrite, SESSION_IDLE_MS, worthKeeping, type SessionClock, type Write, type WritingSession } from './sessionLog';

export const HISTORY_PREFIX = 'tomewright:history:v1:';
/** Writes of the log wait this long, so a burst of hand-overs is one write. */
const LOG_SAVE_MS = 1500;

const ownerKey = (owner: string | null) => HISTORY_PREFIX + encodeURIComponent(owner ?? 'guest') + ':';
const logKey = (owner: string | null, device: string) => `${ownerKey(owner)}log:${device}`;
const openKey = (owner: string | null, device: string) => `${ownerKey(owner)}open:${device}`;

export interface HistoryEnv {
  kv: KeyValue;
  device: string;
  now?: () => number;
  day?: (t: number) => string;
}

export interface WritingHistory {
  readonly device: string;
  /** The owner whose log is held; undefined before the first load. */
  readonly owner: string | null | undefined;
  /** Every entry of every device, the open session included. Same list until something changes. */
  entries(): readonly WritingSession[];
  /** This device's entries, the open session included: what sync sends. */
  ownEntries(): readonly WritingSession[];
  /** One hand-over of the editor, for the owner held. */
  note(write: Write): void;
  /** Entries from the account service or Drive, checked and merged by id; never changes this device's open session. */
  merge(entries: readonly unknown[]): boolean;
  /** Reads `owner`'s log, after writing the one held. */
  load(owner: string | null): Promise<void>;
  /** Ends the open session when it has rested long enough. */
  tick(): void;
  flush(): Promise<void>;
  subscribe(listener: () => void): () => void;
}

export function createWritingHistory(env: HistoryEnv): WritingHistory {
  const now = env.now ?? Date.now;
  const dayOf = env.day ?? localDay;
  const clock = (): SessionClock => ({ now: now(), day: dayOf });
  const { device, kv } = env;

  let owner: string | null | undefined;
  // The held owner's stored log is being read: merges wait for the next pass.
  let reading = false;
  let loaded: Promise<void> = Promise.resolve();
  let own: readonly WritingSession[] = [];
  let open: WritingSession | null = null;
  const peers = new Map<string, readonly WritingSession[]>();
  const dirty = new Set<string>();
  let union: readonly WritingSession[] | null = null;
  let idle: ReturnType<typeof setTimeout> | null = null;
  const listeners = new Set<() => void>();

  const changed = () => {
    union = null;
    listeners.forEach((l) => l());
  };

  interface Batch {
    owner: string | null;
    names: string[];
    puts: [string, unknown][];
    dels: string[];
  }

  /** What the held owner's log needs written, taken now: a later switch of owner cannot redirect it. */
  const collect = (): Batch | null => {
    if (owner === undefined || dirty.size === 0) return null;
    const batch: Batch = { owner, names: [...dirty], puts: [], dels: [] };
    for (const d of batch.names) {
      if (d === 'open') {
        if (open) batch.puts.push([openKey(owner, device), open]);
        else batch.dels.push(openKey(owner, device));
      } else batch.puts.push([logKey(owner, d), d === device ? own : (peers.get(d) ?? [])]);
    }
    dirty.clear();
    return batch;
  };

  const commit = async (batch: Batch | null) => {
    if (!batch) return;
    try {
      await kv.batch(batch.puts, batch.dels);
    } catch (error) {
      // Written again with the next change, while the owner is still held.
      if (owner === batch.owner) batch.names.forEach((n) => dirty.add(n));
      throw error;
    }
  };

  const write = () => commit(collect());
  const saver = createSaveTimer(LOG_SAVE_MS, () => void write().catch(() => undefined));

  const keep = (session: WritingSession | null) => {
    if (session && worthKeeping(session)) {
      own = foldOld(mergeById(own, [session]), now());
      dirty.add(device);
    }
  };

  const closeIfOver = () => {
    if (!isOver(open, clock())) return false;
    keep(open);
    open = null;
    dirty.add('open');
    return true;
  };

  const armIdle = () => {
    if (idle !== null) clearTimeout(idle);
    idle = setTimeout(() => {
      idle = null;
      history.tick();
    }, SESSION_IDLE_MS + 1000);
  };

  async function readLog(next: string | null): Promise<void> {
    saver.cancel();
    const outgoing = collect();
    // Held from now on: writes made while the stored log is read belong to it.
    owner = next;
    own = [];
    open = null;
    peers.clear();
    changed();
    reading = true;
    await commit(outgoing).catch(() => undefined);
    const stored = await kv.readPrefix(ownerKey(next)).catch(() => new Map<string, unknown>());
    if (owner !== next) return;
    reading = false;
    for (const [key, value] of stored) {
      const name = key.slice(ownerKey(next).length);
      if (name === `open:${device}`) {
        const session = asSession(value);
        // Writes made while the log was read began a session of their own; the stored one is over.
        if (session && open === null) open = session;
        else if (session && session.id !== open?.id) keep(session);
      } else if (name.startsWith('log:')) {
        const d = name.slice(4);
        const list = asSessions(value).filter((e) => e.device === d);
        if (d === device) own = mergeById(list, own);
        else peers.set(d, mergeById(list, peers.get(d) ?? []));
      }
    }
    // A session is open or kept, never both.
    if (open && own.some((e) => e.id === open!.id)) {
      open = mergeById(own.filter((e) => e.id === open!.id), [open])[0];
      own = own.filter((e) => e.id !== open!.id);
      dirty.add(device);
    }
    if (closeIfOver()) saver.request();
    if (open) armIdle();
    changed();
  }

  const history: WritingHistory = {
    device,
    get owner() {
      return owner;
    },
    entries() {
      if (!union) {
        let all: readonly WritingSession[] = own;
        if (open && worthKeeping(open)) all = mergeById(all, [open]);
        for (const list of peers.values()) all = mergeById(all, list);
        union = all;
      }
      return union;
    },
    ownEntries() {
      return open ? [...own, open] : own;
    },
    note(w) {
      if (owner === undefined) return;
      const result = noteWrite(open, w, device, clock());
      keep(result.closed);
      open = result.open;
      dirty.add('open');
      saver.request();
      armIdle();
      changed();
    },
    merge(entries) {
      if (reading || owner === undefined) return false;
      const byDevice = new Map<string, WritingSession[]>();
      for (const e of asSessions(entries)) {
        // This device's open session is its own to change.
        if (e.id === open?.id) continue;
        const list = byDevice.get(e.device) ?? [];
        list.push(e);
        byDevice.set(e.device, list);
      }
      let any = false;
      for (const [d, list] of byDevice) {
        const before = d === device ? own : (peers.get(d) ?? []);
        const after = mergeById(before, list);
        if (after === before) continue;
        if (d === device) own = after;
        else peers.set(d, after);
        dirty.add(d);
        any = true;
      }
      if (any) {
        saver.request();
        changed();
      }
      return any;
    },
    load(next) {
      if (owner === next) return loaded;
      loaded = readLog(next);
      return loaded;
    },
    tick() {
      if (!closeIfOver()) return;
      saver.request();
      changed();
    },
    async flush() {
      saver.cancel();
      await write();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
  };
  return history;
}
