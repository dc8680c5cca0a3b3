// Local persistence: follows the store and writes what changed, found by record
// identity, at most once per 600 ms window and one write at a time. A write
// puts only the pieces that changed, in one transaction; the journal covers
// the moment the page goes away before a write has committed.
import { langFromQuery } from '../i18n/languages';
import { mustBeLoaded } from './helpers';
import { defaultWorkspace } from './defaults';
import { createJournal, type Journal } from './journal';
import type { KeyValue } from './kv';
import { backupKey, loadOwner, type LoadedOwner } from './loadOwner';
import type { MediaStore } from './media';
import { droppedMedia, mediaOf } from './mediaRefs';
import { sweepMedia } from './mediaSweep';
import { createOwnerSwitch } from './ownerSwitch';
import { createSaveQueue } from './saveQueue';
import { createSaveTimer } from './saveTimer';
import { mergeSession } from './sessionMerge';
import { bookBodyPrefix, bodyKey, changeOperations, commitChange, diffPieces, emptyStored, isEmptyChange, pieceId, type StoredState } from './storedLayout';
import type { WorkspaceStore } from './store';
import { WORKSPACE_FIELDS, type Account, type BookItem, type ColdBook, type LoadedWorkspace, type Settings, type Workspace, type WorkspaceState } from './types';
import { readVersions, versionsBeyondBounds, type PageRequest, type VersionPage } from './versionRecords';
import { createWriterLock, type WriterLock } from './writerLock';

export const SAVE_DELAY = 600;
/** Unreferenced media are cleared this long after start, away from the first paint. */
const SWEEP_DELAY = 5000;

export { backupKey };

export function storedWorkspace(state: WorkspaceState): Workspace {
  const out = {} as Record<string, unknown>;
  for (const field of WORKSPACE_FIELDS) out[field] = state[field];
  return out as unknown as Workspace;
}

export interface PageAddress {
  search: string;
  replace(search: string): void;
}

export interface Persistence {
  flushSaves(): Promise<void>;
  init(): Promise<void>;
  switchOwner(account: Account | null): Promise<void>;
  ownerGeneration(): number;
  /** The page is being hidden or unloaded: journal what is not committed, then start the write. */
  pageHidden(): void;
  lock: WriterLock;
  /** Another owner's stored Workspace, read and left as it is (the store keeps its own owner). */
  readOwner(owner: string | null): Promise<LoadedWorkspace>;
  /**
   * A page of an item's versions, newest first: the store's own owner's unless
   * `owner` names another. Every reader of versions goes through here.
   */
  readVersions(bookId: string, item: Pick<BookItem, 'id' | 'history'>, request?: PageRequest & { owner?: string | null }): Promise<VersionPage>;
}

export interface PersistenceOptions {
  now?: () => number;
  address?: () => PageAddress | undefined;
  /** Local storage, for the journal. */
  storage?: () => Storage | undefined;
  lock?: WriterLock;
  /** Whether to clear unreferenced media after start. */
  sweep?: boolean;
}

/** Removes the `lang` parameter and keeps every other piece exactly as written. */
export function queryWithoutLang(search: string): string {
  const pieces = search.replace(/^\?/, '').split('&').filter((p) => p !== '' && p.split('=')[0] !== 'lang');
  return pieces.length ? `?${pieces.join('&')}` : '';
}

function localStorageOrNothing(): Storage | undefined {
  return typeof localStorage === 'undefined' ? undefined : localStorage;
}

export function createPersistence(store: WorkspaceStore, kv: KeyValue, media: MediaStore, options: PersistenceOptions = {}): Persistence {
  const now = options.now ?? Date.now;
  const journal: Journal = createJournal(options.storage ?? localStorageOrNothing);
  const lock = options.lock ?? createWriterLock();

  let owner: string | null = null;
  let stored: StoredState = emptyStored(null);
  let guards = new Map<string, unknown>();
  let older: LoadedOwner['older'];
  /** The owner's library could not be read; it is read again before anything is written. */
  let unread = false;
  let startSettings: Settings | null = null;
  let lastStamp = 0;
  let saveGeneration = 0;
  /** Store changes made by loading are not the writer's to save. */
  let loading = false;
  /** Another page writes this library now. */
  let stopped = false;

  const stamp = () => (lastStamp = Math.max(now(), lastStamp + 1));

  function adopt(loaded: LoadedOwner): void {
    stored = loaded.stored;
    guards = loaded.guards;
    older = loaded.older;
    lastStamp = Math.max(lastStamp, stored.stamp, loaded.journal ?? 0);
  }

  function setLoaded(patch: Partial<WorkspaceState>): void {
    loading = true;
    try {
      store.setState(patch);
    } finally {
      loading = false;
    }
  }

  const read = (who: string | null, settings: Settings) => loadOwner(kv, who, defaultWorkspace(settings), now(), journal.read(who));

  async function recoverUnread(): Promise<void> {
    const state = store.getState();
    const loaded = await read(owner, state.settings);
    adopt(loaded);
    unread = false;
    if (!loaded.empty) setLoaded(mergeSession(loaded.workspace, storedWorkspace(state), startSettings ?? state.settings));
  }

  async function writeOnce(): Promise<void> {
    if (stopped) throw new Error('this library is being written by another page');
    if (unread) await recoverUnread();
    const target = stored;
    const who = owner;
    const ws = storedWorkspace(store.getState());
    const change = diffPieces(target, ws);
    const at = stamp();
    const dropped = droppedMedia(target.head, ws);
    const moved = older;
    if (!isEmptyChange(change) || moved) {
      const beyond = await versionsBeyondBounds(kv, who, change);
      const { puts, dels, delPrefixes } = changeOperations(who, ws, change, at, beyond);
      const keep: [string, unknown][] = [];
      for (const [key] of puts) if (guards.has(key)) keep.push([backupKey(key, now()), guards.get(key)]);
      if (moved) {
        // The library goes over whole in this one transaction, and the older keys with it.
        for (const [key, raw] of moved.keep) keep.push([backupKey(key, now()), raw]);
        dels.push(...moved.retire);
      }
      await kv.batch([...keep, ...puts], dels, delPrefixes);
      for (const [key] of puts) guards.delete(key);
      if (older === moved) older = undefined;
    }
    commitChange(target, ws, change, at);
    journal.clearUpTo(who, at);
    for (const id of dropped) void media.delete(id);
  }

  const queue = createSaveQueue(writeOnce);

  /** A cold book's texts, as committed: a cold book's texts are never written, so what is read is what is stored. */
  async function readTexts(book: ColdBook): Promise<Map<string, string> | null> {
    const who = owner;
    const reading = stored;
    const values = await kv.readPrefix(bookBodyPrefix(who, book.id));
    if (owner !== who || stored !== reading) return null;
    const texts = new Map<string, string>();
    for (const item of book.items) {
      const piece = pieceId(book.id, item.id);
      const key = bodyKey(who, piece);
      const value = values.get(key);
      if (typeof value === 'string') {
        texts.set(item.id, value);
        stored.bodies.set(piece, value);
      } else if (value !== undefined) {
        guards.set(key, value);
      }
    }
    return texts;
  }
  store.readTextsWith(readTexts);

  function settle(generation: number, failed: boolean): void {
    if (generation !== saveGeneration) return;
    // Text waiting in the editor is a change too: taken first, so it is not reported as saved.
    store.settle();
    // A change made while this write ran still waits for its own window: not saved yet.
    if (!failed && timer.pending) return;
    store.setState({ saving: false, saveError: failed });
  }

  function write(): Promise<void> {
    const generation = ++saveGeneration;
    const run = queue.request();
    run.then(
      () => settle(generation, false),
      () => settle(generation, true),
    );
    return run;
  }

  const timer = createSaveTimer(SAVE_DELAY, () => void write().catch(() => undefined));

  store.subscribe((next, prev) => {
    if (loading || stopped || !next.saving) return;
    if (!prev.saving || WORKSPACE_FIELDS.some((field) => next[field] !== prev[field])) timer.request();
  });

  async function flushSaves(): Promise<void> {
    // Text the open editor has not handed over yet becomes a change first, so it is written now.
    store.settle();
    timer.flush();
    await queue.idle();
  }

  /** A load that brought text the database lacks (a journal, an older record) writes it through at once. */
  function writeThrough(loaded: LoadedOwner): void {
    if (loaded.journal === undefined && !loaded.older) return;
    store.setState({ saving: true, saveError: false });
    timer.cancel();
    void write().catch(() => undefined);
  }

  async function init(): Promise<void> {
    // The page speaks the asked language at once, also in a tab that waits for
    // the library another holds (a desktop approval opened beside it). The
    // load starts from the platform's language, so the asked one is then saved.
    const platformLang = store.getState().settings.lang;
    const asked = addressLanguage();
    if (asked && asked !== platformLang) setLoaded({ settings: { ...store.getState().settings, lang: asked } });
    await lock.acquire();
    const settings = { ...store.getState().settings, lang: platformLang };
    startSettings = settings;
    let loaded: LoadedOwner | null = null;
    try {
      loaded = await read(null, settings);
      adopt(loaded);
    } catch {
      unread = true;
    }
    setLoaded({ ...(loaded?.workspace ?? { settings }), ready: true });
    applyAddressLanguage();
    if (loaded) writeThrough(loaded);
    if (options.sweep) setTimeout(() => void sweep(), SWEEP_DELAY);
  }

  function sweep(): Promise<unknown> {
    return sweepMedia(
      kv,
      () => new Set([...mediaOf(store.getState()), ...media.fresh]),
      () => [journal.read(owner)],
    ).catch(() => undefined);
  }

  function addressLanguage() {
    const address = options.address?.();
    return address ? langFromQuery(address.search) : undefined;
  }

  function applyAddressLanguage(): void {
    const lang = addressLanguage();
    const address = options.address?.();
    if (!lang || !address) return;
    if (lang !== store.getState().settings.lang) store.getState().setSettings({ lang });
    address.replace(queryWithoutLang(address.search));
  }

  const switcher = createOwnerSwitch({
    store,
    async saveOutgoing() {
      timer.cancel();
      await write();
    },
    async readIncoming(incoming, settings) {
      return read(incoming, settings);
    },
    adoptIncoming(incoming, loaded, patch) {
      owner = incoming;
      adopt(loaded);
      unread = false;
      // A write still under way for the outgoing owner no longer changes the status.
      saveGeneration++;
      setLoaded(patch);
      writeThrough(loaded);
    },
  });

  function pageHidden(): void {
    store.settle();
    const state = store.getState();
    if (!state.ready || stopped) return;
    // Only changes the writer was asked for are journalled; until the stored
    // library has been read, a journal of this session would hide it.
    if ((state.saving || state.saveError) && !unread) {
      const ws = storedWorkspace(store.getState());
      const change = diffPieces(stored, ws);
      if (!isEmptyChange(change)) journal.write(owner, ws, change, stamp());
    }
    void flushSaves();
  }

  lock.beforeHandOver(async () => {
    await flushSaves();
    stopped = true;
    timer.cancel();
  });
  lock.subscribe(() => {
    if (lock.status() === 'taken') {
      stopped = true;
      timer.cancel();
    }
  });

  // An owner switch waits for the start-up load, and one asked for before
  // the load began starts it: otherwise the switch would save the
  // not-yet-loaded library over the guest's, and the load would then lay the
  // guest's books over the new owner.
  let starting: Promise<void> | null = null;
  const start = () => (starting ??= init());

  return {
    flushSaves,
    init: start,
    switchOwner: (account) => start().then(() => switcher.switchOwner(account), () => switcher.switchOwner(account)),
    ownerGeneration: switcher.generation,
    pageHidden,
    lock,
    readOwner: async (who) => {
      const { workspace } = await loadOwner(kv, who, defaultWorkspace(store.getState().settings), now(), journal.read(who), true);
      return { ...workspace, books: workspace.books.map(mustBeLoaded) };
    },
    readVersions: (bookId, item, request = {}) => readVersions(kv, request.owner === undefined ? owner : request.owner, bookId, item, request),
  };
}
