import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createWorkspaceStore } from '../../model/store';
import type { Book } from '../../model/types';
import { createDriveConnection, driveAccountKey } from './driveConnection';
import { DriveFailure } from './driveFailure';
import { createDriveScheduler, RERUN_DELAY } from './driveScheduler';
import { createDriveStatus } from './driveStatus';
import type { DriveTokens } from './driveToken';
import { memoryMedia } from './testing/driveDevice';

class MemoryStorage {
  map = new Map<string, string>();
  getItem = (k: string) => this.map.get(k) ?? null;
  setItem = (k: string, v: string) => void this.map.set(k, v);
  removeItem = (k: string) => void this.map.delete(k);
}

const linkedBook: Book = {
  id: 'b',
  title: 'T',
  author: '',
  created: 0,
  activeId: 'c',
  drive: { folderId: 'F', metaFileId: 'M', metaVersion: '1', metaHash: 'h' },
  items: [{ id: 'c', kind: 'chapter', title: '', body: 'x', updated: 0, drive: { fileId: 'f', version: '2', hash: 'h' } }],
};

function setup(email = 'a@example.com') {
  const store = createWorkspaceStore({ media: memoryMedia() });
  store.setState({ ready: true, books: [linkedBook], driveTrash: ['gone'] });
  const storage = new MemoryStorage();
  const status = createDriveStatus(() => 42);
  const token = { fail: false, current: 'tok' };
  const tokens: DriveTokens = {
    get: async () => {
      if (token.fail) throw new DriveFailure('auth');
      return token.current;
    },
    clear: () => (token.current = ''),
    get current() {
      return token.current;
    },
  };
  const passes: (number | 'now')[] = [];
  const signedOut: string[] = [];
  const connection = createDriveConnection({
    store,
    status,
    tokens,
    storage: () => storage as unknown as Storage,
    email: async () => email,
    signOut: (t) => signedOut.push(t),
    runPass: () => passes.push('now'),
    schedulePass: (d) => passes.push(d),
  });
  return { store, storage, status, token, connection, passes, signedOut };
}

const linksKept = (s: ReturnType<typeof setup>) => s.store.getState().books[0] === linkedBook;

describe('the Drive connection', () => {
  it('connects, remembers the account, shows it and starts a pass at once', async () => {
    const s = setup();
    await s.connection.connect();
    expect(s.storage.getItem(driveAccountKey(null))).toBe('a@example.com');
    expect(s.status.get()).toEqual({ status: 'idle', email: 'a@example.com', last: null });
    expect(s.passes).toEqual(['now']);
    expect(linksKept(s)).toBe(true);
  });

  it.each([
    ['another Google account', 'b@example.com', 'a@example.com', false],
    ['the same account again', 'a@example.com', 'a@example.com', true],
    ['an account after an unknown one', '1', 'b@example.com', true],
    ['an account whose address is not known', 'a@example.com', '', true],
  ])('keeps or forgets the Drive links when connecting %s', async (_name, remembered, email, kept) => {
    const s = setup(email);
    s.storage.setItem(driveAccountKey(null), remembered);
    await s.connection.connect();
    expect(linksKept(s)).toBe(kept);
    if (!kept) {
      expect(s.store.getState().driveTrash).toEqual([]);
      expect(s.store.getState().books[0].drive).toBeUndefined();
      expect(s.store.getState().books[0].items[0].drive).toBeUndefined();
    }
    expect(s.storage.getItem(driveAccountKey(null))).toBe(email || '1');
  });

  it('changes nothing when no token is to be had', async () => {
    const s = setup();
    s.token.fail = true;
    await expect(s.connection.connect()).rejects.toEqual(new DriveFailure('auth'));
    expect(s.storage.map.size).toBe(0);
    expect(s.status.get().status).toBe('off');
    expect(s.passes).toEqual([]);
  });

  it('disconnects: lets the token go, forgets the account and every link, touches nothing on Drive', async () => {
    const s = setup();
    await s.connection.connect();
    s.connection.disconnect();
    expect(s.signedOut).toEqual(['tok']);
    expect(s.token.current).toBe('');
    expect(s.storage.map.size).toBe(0);
    expect(s.status.get()).toEqual({ status: 'off', email: null, last: null });
    expect(s.store.getState().books[0].drive).toBeUndefined();
  });

  it('follows the owner: each one shows its own connection, and a silent token brings "idle" and a pass', async () => {
    const s = setup();
    s.storage.setItem(driveAccountKey(null), 'guest@example.com');
    s.store.setState({ owner: 'u1' });
    await s.connection.ownerChanged();
    expect(s.status.get()).toEqual({ status: 'off', email: null, last: null });
    s.store.setState({ owner: null });
    s.token.fail = true;
    await s.connection.ownerChanged();
    expect(s.status.get()).toEqual({ status: 'needs-auth', email: 'guest@example.com', last: null });
    s.token.fail = false;
    await s.connection.ownerChanged();
    expect(s.status.get()).toEqual({ status: 'idle', email: 'guest@example.com', last: 42 });
    expect(s.passes).toEqual([500]);
  });
});

describe('the pass scheduler', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function scheduler(online = true) {
    const status = createDriveStatus(() => 7);
    status.set('idle');
    const gates: (() => void)[] = [];
    let fail: unknown = null;
    let passes = 0;
    const net = { online };
    const s = createDriveScheduler({
      status,
      online: () => net.online,
      pass: () =>
        new Promise<void>((resolve, reject) => {
          passes++;
          gates.push(() => (fail ? reject(fail) : resolve()));
        }),
    });
    return { s, status, gates, net, passes: () => passes, failWith: (e: unknown) => (fail = e) };
  }

  it('folds every request made during a pass into one more pass, 800 ms after it ends', async () => {
    const { s, gates, passes } = scheduler();
    const first = s.run();
    for (let i = 0; i < 5; i++) void s.run();
    s.schedule(0);
    await vi.advanceTimersByTimeAsync(0);
    expect(passes()).toBe(1);
    gates[0]();
    await first;
    await vi.advanceTimersByTimeAsync(RERUN_DELAY - 1);
    expect(passes()).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(passes()).toBe(2);
  });

  it('debounces: the last request wins', async () => {
    const { s, passes } = scheduler();
    s.schedule();
    await vi.advanceTimersByTimeAsync(3000);
    s.schedule();
    await vi.advanceTimersByTimeAsync(3999);
    expect(passes()).toBe(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(passes()).toBe(1);
  });

  it.each([
    [new DriveFailure('auth'), true, 'needs-auth'],
    [new Error('drive 500'), true, 'error'],
    [new TypeError('Failed to fetch'), false, 'offline'],
  ])('turns a failed pass into a status', async (failure, online, shown) => {
    const { s, status, gates, net, failWith } = scheduler();
    failWith(failure);
    const run = s.run();
    net.online = online;
    gates[0]();
    await run;
    expect(status.get().status).toBe(shown);
  });

  it('runs no pass while offline or off, and leaves the status of a switched owner alone', async () => {
    const off = scheduler(false);
    await off.s.run();
    expect(off.passes()).toBe(0);
    expect(off.status.get().status).toBe('offline');
    const { s, status, gates, failWith } = scheduler();
    failWith(new DriveFailure('library_changed'));
    const run = s.run();
    status.set('needs-auth');
    gates[0]();
    await run;
    expect(status.get()).toMatchObject({ status: 'needs-auth', last: 7 });
    status.set('off');
    await s.run();
    expect(gates).toHaveLength(1);
  });
});
