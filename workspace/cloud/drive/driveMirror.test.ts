// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createWorkspaceStore } from '../../model/store';
import { driveAccountKey } from './driveConnection';
import { createDriveMirror } from './driveMirror';
import { memoryMedia } from './testing/driveDevice';
import { FakeDrive } from './testing/fakeDrive';

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  localStorage.clear();
});

function mirror(remembered: string | null) {
  localStorage.clear();
  if (remembered) localStorage.setItem(driveAccountKey(null), remembered);
  const drive = new FakeDrive();
  const store = createWorkspaceStore({ media: memoryMedia() });
  const shell = { core: { invoke: async () => ({ access_token: 'tok-m', expires_in: 3600 }) } };
  const m = createDriveMirror({
    store,
    media: memoryMedia(),
    generation: () => 0,
    apiOrigin: drive.origin,
    fetch: (input, init) => drive.fetch(input, init),
    storage: () => localStorage,
    online: () => true,
    now: Date.now,
    shell: () => shell,
    loadIdentity: () => Promise.reject(new Error('not in the desktop')),
    clientId: '',
    scope: 'drive.file',
    setTimer: (run, ms) => {
      const t = setTimeout(run, ms);
      return () => clearTimeout(t);
    },
  });
  const stop = m.start(window);
  store.setState({ ready: true });
  return { m, drive, store, stop };
}

const uploads = (drive: FakeDrive) => drive.calls.filter((c) => c.path.startsWith('/upload')).length;

describe('the mirror’s triggers', () => {
  it('picks up a remembered connection at start, then passes 4 s after the last change of the library', async () => {
    const { m, drive, store, stop } = mirror('a@example.com');
    await vi.advanceTimersByTimeAsync(0);
    expect(m.status.get()).toMatchObject({ status: 'idle', email: 'a@example.com' });
    await vi.advanceTimersByTimeAsync(600);
    expect(drive.count).toBeGreaterThan(0);
    await vi.advanceTimersByTimeAsync(1000);
    const settled = drive.count;

    store.getState().addBook();
    await vi.advanceTimersByTimeAsync(2000);
    store.getState().updateBook(store.getState().books[0].id, { title: 'Later' });
    await vi.advanceTimersByTimeAsync(3999);
    expect(drive.count).toBe(settled);
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(1000);
    expect(uploads(drive)).toBeGreaterThan(0);
    expect(m.status.get().status).toBe('idle');
    stop();
  });

  it('wakes on focus and once a minute while idle, and does nothing while Drive is off', async () => {
    const on = mirror('1');
    await vi.advanceTimersByTimeAsync(2000);
    const before = on.drive.count;
    window.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(299);
    expect(on.drive.count).toBe(before);
    await vi.advanceTimersByTimeAsync(500);
    expect(on.drive.count).toBeGreaterThan(before);
    const quiet = on.drive.count;
    await vi.advanceTimersByTimeAsync(60_000 + 1000);
    expect(on.drive.count).toBeGreaterThan(quiet);
    on.stop();

    const off = mirror(null);
    await vi.advanceTimersByTimeAsync(0);
    expect(off.m.status.get().status).toBe('off');
    off.store.getState().addBook();
    window.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(120_000);
    expect(off.drive.count).toBe(0);
    off.stop();
  });
});
