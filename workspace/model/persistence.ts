// Local persistence: the whole Workspace of the current owner is written behind
// every change, at most once per 600 ms window, one write at a time.
import { langFromQuery } from '../ui/i18n/languages';
import { defaultWorkspace } from './defaults';
import type { KeyValue } from './kv';
import { normaliseWorkspace } from './normalise';
import type { WorkspaceStore } from './store';
import { WORKSPACE_FIELDS, type Account, type Workspace, type WorkspaceState } from './types';

export const SAVE_DELAY = 600;
const KEY_PREFIX = 'tomewright:platform:v1:';

export function workspaceKey(owner: string | null): string {
  return KEY_PREFIX + (owner ?? 'guest');
}

/** Where a record that could not be taken as it was is kept before its key is written over. */
export function backupKey(key: string, now: number): string {
  return `tomewright:backup:${key.slice(KEY_PREFIX.length)}:${now}`;
}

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
  requestSave(): void;
  flushSaves(): Promise<void>;
  init(): Promise<void>;
  switchOwner(account: Account | null): Promise<void>;
  ownerGeneration(): number;
}

/** Removes the `lang` parameter and keeps every other piece exactly as written. */
export function queryWithoutLang(search: string): string {
  const pieces = search.replace(/^\?/, '').split('&').filter((p) => p !== '' && p.split('=')[0] !== 'lang');
  return pieces.length ? `?${pieces.join('&')}` : '';
}

export function createPersistence(
  store: () => WorkspaceStore,
  kv: KeyValue,
  options: { now?: () => number; address?: () => PageAddress | undefined } = {},
): Persistence {
  const now = options.now ?? Date.now;
  let currentKey = workspaceKey(null);
  let saveGeneration = 0;
  let ownerGeneration = 0;
  let timer: ReturnType<typeof setTimeout> | null = null;
  let lastWrite: Promise<unknown> = Promise.resolve();
  let switches: Promise<unknown> = Promise.resolve();
  // Keys whose stored value could not be read, or only partly: they are copied
  // aside before the first write over them, so no text is ever lost to a bad load.
  const guarded = new Map<string, { raw?: unknown; unread: boolean }>();

  async function writeRecord(key: string, value: Workspace): Promise<void> {
    const guard = guarded.get(key);
    if (guard) {
      const raw = guard.unread ? await kv.get(key) : guard.raw;
      if (raw !== undefined) await kv.set(backupKey(key, now()), raw);
      guarded.delete(key);
    }
    await kv.set(key, value);
  }

  /** Writes reach the database one at a time, in the order they were started. */
  function queueSave(key: string, value: Workspace): Promise<void> {
    const run = lastWrite.then(
      () => writeRecord(key, value),
      () => writeRecord(key, value),
    );
    lastWrite = run.catch(() => undefined);
    return run;
  }

  function startWrite(): void {
    const generation = ++saveGeneration;
    queueSave(currentKey, storedWorkspace(store().getState())).then(
      () => {
        // A change made while this write ran is still waiting for its own: not saved yet.
        if (generation === saveGeneration && timer === null) store().setState({ saving: false, saveError: false });
      },
      () => {
        if (generation === saveGeneration) store().setState({ saving: false, saveError: true });
      },
    );
  }

  function fire(): void {
    timer = null;
    startWrite();
  }

  const requestSave = () => {
    if (timer === null) timer = setTimeout(fire, SAVE_DELAY);
  };

  const flushTimer = () => {
    if (timer !== null) {
      clearTimeout(timer);
      fire();
    }
  };

  async function init(): Promise<void> {
    const key = currentKey;
    let raw: unknown;
    let unread = false;
    try {
      raw = await kv.get(key);
    } catch {
      unread = true;
    }
    const state = store().getState();
    let loaded;
    try {
      loaded = normaliseWorkspace(raw, defaultWorkspace(state.settings), now());
    } catch {
      loaded = { workspace: defaultWorkspace(state.settings), damaged: true };
    }
    if (unread) guarded.set(key, { unread: true });
    else if (loaded.damaged) guarded.set(key, { raw, unread: false });
    store().setState({ ...loaded.workspace, ready: true });
    applyAddressLanguage();
  }

  function applyAddressLanguage(): void {
    const address = options.address?.();
    if (!address) return;
    const lang = langFromQuery(address.search);
    if (!lang) return;
    if (lang !== store().getState().settings.lang) store().getState().setSettings({ lang });
    address.replace(queryWithoutLang(address.search));
  }

  async function runSwitch(account: Account | null): Promise<void> {
    const incoming = account ? account.id : null;
    if (store().getState().owner === incoming) {
      store().getState().setAccount(account);
      return;
    }
    ownerGeneration++;
    store().setState({ ready: false });
    const outgoing = storedWorkspace(store().getState());
    try {
      flushTimer();
      await queueSave(currentKey, outgoing);
      const key = workspaceKey(incoming);
      const raw = await kv.get(key);
      currentKey = key;
      saveGeneration++;
      const fresh = defaultWorkspace(outgoing.settings);
      const { workspace, damaged } = normaliseWorkspace(raw, fresh, now());
      if (damaged) guarded.set(key, { raw, unread: false });
      store().setState({
        ...workspace,
        owner: incoming,
        account,
        ready: true,
        saving: false,
        saveError: false,
        remoteTick: store().getState().remoteTick + 1,
        sync: { status: account ? 'idle' : 'off', last: null },
      });
    } catch (error) {
      store().setState({ ready: true, saveError: true });
      throw error;
    }
  }

  return {
    requestSave,
    async flushSaves() {
      flushTimer();
      await lastWrite;
    },
    init,
    switchOwner(account) {
      const run = switches.then(
        () => runSwitch(account),
        () => runSwitch(account),
      );
      switches = run.catch(() => undefined);
      return run;
    },
    ownerGeneration: () => ownerGeneration,
  };
}
