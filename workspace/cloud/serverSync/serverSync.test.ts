import { describe, expect, it } from 'vitest';
import { defaultWorkspace } from '../../model/defaults';
import type { MediaStore } from '../../model/media';
import { createWorkspaceStore } from '../../model/store';
import { PassStopped } from './serverPass';
import { CHANGED_ELSEWHERE_DELAY, createServerSync, RERUN_DELAY } from './serverSync';

const media: MediaStore = { fresh: new Set(), put: async () => undefined, get: async () => undefined, delete: async () => undefined };

/** Timers run by hand: the test says when time passes. */
function fakeTimers() {
  const pending = new Map<number, { run: () => void; ms: number }>();
  let next = 0;
  return {
    setTimeout: (run: () => void, ms: number) => (pending.set(++next, { run, ms }), next),
    clearTimeout: (id: unknown) => void pending.delete(id as number),
    setInterval: () => 0,
    clearInterval: () => undefined,
    delays: () => [...pending.values()].map((p) => p.ms),
    fire() {
      const all = [...pending.values()];
      pending.clear();
      for (const p of all) p.run();
    },
  };
}

function gate() {
  let open!: () => void;
  let fail!: (e: unknown) => void;
  const done = new Promise<void>((res, rej) => ((open = res), (fail = rej)));
  return { done, open, fail };
}

function setUp(online = true) {
  const store = createWorkspaceStore({ media, workspace: defaultWorkspace() });
  store.getState().setAccount({ id: 'acc' });
  const timers = fakeTimers();
  const passes: ReturnType<typeof gate>[] = [];
  let signedOut = 0;
  const sync = createServerSync({
    store,
    pass: () => {
      const g = gate();
      passes.push(g);
      return g.done;
    },
    signOut: async () => void signedOut++,
    online: () => online,
    onWake: () => () => undefined,
    now: () => 42,
    ...timers,
  });
  return { store, timers, passes, sync, signedOut: () => signedOut };
}

describe('passes', () => {
  it('run one at a time; requests during a pass become one more pass shortly after', async () => {
    const { store, timers, passes, sync } = setUp();
    const first = sync.run();
    expect(store.getState().sync.status).toBe('syncing');
    void sync.run();
    void sync.run();
    expect(passes).toHaveLength(1);
    passes[0].open();
    await first;
    expect(store.getState().sync).toEqual({ status: 'idle', last: 42 });
    expect(timers.delays()).toEqual([RERUN_DELAY]);
    timers.fire();
    expect(passes).toHaveLength(2);
  });

  it('say offline without a network, fail as "error" online, and sign out when the session ended', async () => {
    const offline = setUp(false);
    await offline.sync.run();
    expect(offline.store.getState().sync.status).toBe('offline');
    expect(offline.passes).toHaveLength(0);

    const failing = setUp();
    const run = failing.sync.run();
    failing.passes[0].fail(new PassStopped('sync'));
    await run;
    expect(failing.store.getState().sync).toEqual({ status: 'error', last: null });

    const ended = setUp();
    const run2 = ended.sync.run();
    ended.passes[0].fail(new PassStopped('auth'));
    await run2;
    expect(ended.signedOut()).toBe(1);
  });

  it('do not run while nobody is signed in, and a change to the library asks for one after the typing pause', () => {
    const { store, timers, sync } = setUp();
    sync.start();
    store.setState({ ready: true });
    store.getState().addBook();
    expect(timers.delays()).toEqual([2500]);
    store.getState().setAccount(null);
    timers.fire();
    expect(store.getState().sync.status).toBe('off');
  });
});

describe('with the change stream', () => {
  /** The minute timer as a flag: installed or not. */
  function withMinute(watching = false) {
    const base = setUp();
    const runs: (ReadonlySet<string> | undefined)[] = [];
    let minutes = 0;
    const sync = createServerSync({
      store: base.store,
      pass: (books) => {
        runs.push(books);
        return Promise.resolve();
      },
      signOut: async () => undefined,
      online: () => true,
      onWake: () => () => undefined,
      othersWatching: () => watching,
      ...base.timers,
      setInterval: () => (minutes++, 1),
      clearInterval: () => void minutes--,
    });
    return { ...base, sync, runs, minutes: () => minutes };
  }

  it('pulls a book changed elsewhere on its own shortly after the last word of it, and rests the minute timer while healthy', async () => {
    const { store, sync, timers, runs, minutes } = withMinute();
    store.setState({ ready: true });
    store.getState().addBook();
    store.setState({ books: store.getState().books.map((b) => ({ ...b, cursor: 5 })) });
    timers.fire();
    runs.length = 0;
    sync.start();
    expect(minutes()).toBe(1);
    sync.streamHealthy(true);
    expect(minutes()).toBe(0);
    sync.pull('b1');
    sync.pull('b2');
    sync.pull('b1');
    expect(timers.delays()).toEqual([CHANGED_ELSEWHERE_DELAY]);
    // A change this device's cursor already covers (its own words, come back) is no reason to pull.
    const own = store.getState().books[0];
    sync.pull(own.id, own.cursor ?? 0);
    timers.fire();
    await Promise.resolve();
    expect(runs).toEqual([new Set(['b1', 'b2'])]);
    sync.streamHealthy(false);
    expect(minutes()).toBe(1);
  });

  it('books asked for during a pass follow it on their own', async () => {
    const { sync, passes, timers } = setUp();
    const first = sync.run();
    sync.pull('b1');
    timers.fire();
    expect(passes).toHaveLength(1);
    passes[0].open();
    await first;
    expect(timers.delays()).toEqual([0]);
  });

  it('sends words at once when another device watches, after the usual pause otherwise', () => {
    for (const watching of [true, false]) {
      const { store, timers, sync } = withMinute(watching);
      sync.start();
      store.setState({ ready: true });
      store.getState().addBook();
      expect(timers.delays()).toEqual([watching ? 0 : 2500]);
    }
  });
});
