// One simulated device: the real workspace store with its local persistence
// over an in-memory IndexedDB, the real account client and server sync, all
// on the simulation's clock (skewed as the device's own clock may be) and
// the simulated network.
import { IDBFactory, IDBKeyRange } from 'fake-indexeddb';
import { createBodyHandoff } from '../../model/bodyHandoff';
import { createKeyValue } from '../../model/kv';
import { createMediaStore } from '../../model/media';
import { createPersistence } from '../../model/persistence';
import { createWorkspaceStore, type WorkspaceStore } from '../../model/store';
import { MemoryStorage } from '../../model/testing/memoryStorage';
import type { BookItem, ItemVersion } from '../../model/types';
import { createAccountClient, type AccountClient } from '../account/accountClient';
import { createApiClient } from '../account/apiRequest';
import { createBookErrors } from '../serverSync/bookSyncState';
import { createPassRunner } from '../serverSync/serverPass';
import { createServerSync, type ServerSync } from '../serverSync/serverSync';
import { createDriveApi } from '../drive/driveApi';
import { hasDriveChanges } from '../drive/driveChanges';
import { runDrivePass, type ChangeMark } from '../drive/drivePass';
import type { FakeDrive } from '../drive/testing/fakeDrive';
import type { SimClock } from './simClock';
import type { Link, SimNetwork } from './simNetwork';
import type { SimTasks } from './simTasks';

export interface SimDevice extends Link {
  store: WorkspaceStore;
  sync: ServerSync;
  account: AccountClient;
  /** The token the desktop program would hand over at the next sign-in. */
  nextToken: string | null;
  wake(): void;
  now(): number;
  ownerGeneration(): number;
  flush(): Promise<void>;
  /** Every version of an item, read the one way versions are read. */
  versions(bookId: string, item: BookItem): Promise<ItemVersion[]>;
  /** One Drive pass now (after any running one). */
  mirror(): void;
}

/**
 * The Drive mirror runs this long after the library last changed, as the
 * page's does, and every few minutes besides (the page's minute would only
 * repeat passes over nothing new, at a cost the simulation feels).
 */
const DRIVE_DELAY = 4000;
const DRIVE_INTERVAL = 5 * 60_000;

/** SIM_TRACE=2: the Drive mirror's passes, failures and writes printed as they happen (beside the trace, not in it). */
const DRIVE_DETAIL = process.env.SIM_TRACE === '2';

// The page's key ranges, as a browser has them.
globalThis.IDBKeyRange ??= IDBKeyRange;

/** Deadlines are the simulated network's to keep (it gives up on lost answers itself). */
const NO_REAL_DEADLINES = { stall: 1e9, request: 1e9, media: 1e9 };

export async function simDevice(
  name: string,
  skew: number,
  origin: string,
  clock: SimClock,
  net: SimNetwork,
  tasks: SimTasks,
  drive: FakeDrive,
): Promise<SimDevice> {
  const now = () => clock.now + skew;
  const timers = { setTimeout: clock.setTimeout, clearTimeout: clock.clearTimeout, setInterval: clock.setInterval, clearInterval: clock.clearInterval };
  const kv = createKeyValue(() => new IDBFactory());
  const media = createMediaStore(kv);
  const handoff = createBodyHandoff({ now, setTimer: clock.setTimeout, clearTimer: clock.clearTimeout });
  const store = createWorkspaceStore({ media, now, handoff });
  const storage = new MemoryStorage();
  const persistence = createPersistence(store, kv, media, { now, storage: () => storage });
  store.setState({ init: persistence.init });
  await tasks.track(store.getState().init());
  store.getState().setSettings({ lang: 'en' });

  const wakers = new Set<() => void>();
  const device = { name, online: true, faults: [], nextToken: null } as unknown as SimDevice;
  const bridge = {
    accountServiceOrigin: origin,
    core: {
      invoke: async (command: string) => {
        if (command === 'account_sign_in') return device.nextToken;
        if (command === 'account_token') return device.nextToken;
        return null;
      },
    },
  };
  const api = createApiClient({ fetch: net.fetchFor(device), bridge, deadlines: NO_REAL_DEADLINES });
  let sync!: ServerSync;
  const passes = createPassRunner({
    store,
    patch: (change) => sync.quietly(() => store.patch(change)),
    api: api.request,
    ownerGeneration: persistence.ownerGeneration,
    now,
    device: { id: `device-${name}`, name },
    bookErrors: createBookErrors(),
  });
  const account = createAccountClient({
    store,
    api,
    switchOwner: persistence.switchOwner,
    ownerGeneration: persistence.ownerGeneration,
    scheduleSync: (delay) => sync.schedule(delay),
    bridge,
  });
  sync = createServerSync({
    store,
    pass: () => tasks.track(passes.run()),
    signOut: () => tasks.track(account.signedOutByService()),
    online: () => device.online,
    onWake: (wake) => (wakers.add(wake), () => void wakers.delete(wake)),
    now,
    ...timers,
  });
  sync.start();
  const mirror = mirrorToDrive(store, drive, { now, generation: persistence.ownerGeneration, clock, tasks, media }, name);
  return Object.assign(device, {
    store,
    sync,
    account,
    now,
    ownerGeneration: persistence.ownerGeneration,
    wake: () => wakers.forEach((w) => w()),
    flush: () => tasks.track(persistence.flushSaves()),
    versions: async (bookId: string, item: BookItem) => (await persistence.readVersions(bookId, item, { limit: Infinity })).versions,
    mirror,
  });
}

interface MirrorDeps {
  now(): number;
  generation(): number;
  clock: SimClock;
  tasks: SimTasks;
  media: ReturnType<typeof createMediaStore>;
}

/** The Drive mirror's passes on the simulated clock: after changes, on the minute, one at a time. */
function mirrorToDrive(store: WorkspaceStore, drive: FakeDrive, deps: MirrorDeps, name = ''): () => void {
  const token = { value: 'tok-drive-1' };
  let turn = 1;
  const api = createDriveApi({
    token: async () => token.value,
    dropToken: () => (token.value = `tok-drive-${++turn}`),
    origin: drive.origin,
    fetch: (input, init) => {
      if (DRIVE_DETAIL && init?.method && init.method !== 'GET') console.log(`DRIVE ${name} ${init.method} ${String(input)}`);
      return drive.fetch(input, init);
    },
    deadlines: NO_REAL_DEADLINES,
  });
  const changeMarks = new Map<string, ChangeMark>();
  let running = false;
  let rerun = false;
  let timer: unknown = null;
  const pass = async () => {
    if (!store.getState().account) return;
    if (running) return void (rerun = true);
    if (DRIVE_DETAIL) console.log(`DRIVE ${name} pass`);
    running = true;
    try {
      const { store: s, media, generation, now } = { store, ...deps };
      await runDrivePass({ store: s, media, api, token: async () => token.value, generation, connected: () => true, now, changeMarks });
    } catch (error) {
      if (DRIVE_DETAIL) console.log(`DRIVE ${name} pass failed: ${String(error)}`);
      // A failed pass shows as the mirror's status; the next trigger tries again.
    } finally {
      running = false;
      if (rerun) {
        rerun = false;
        schedule(500);
      }
    }
  };
  const schedule = (ms: number) => {
    if (timer !== null) deps.clock.clearTimeout(timer);
    timer = deps.clock.setTimeout(() => {
      timer = null;
      void deps.tasks.track(pass());
    }, ms);
  };
  store.subscribe((next, prev) => {
    if (next.books !== prev.books && next.account && hasDriveChanges(next)) schedule(DRIVE_DELAY);
  });
  deps.clock.setInterval(() => schedule(0), DRIVE_INTERVAL);
  return () => schedule(0);
}
