import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { createKeyValue, type KeyValue } from './kv';
import { headKey } from './storedLayout';
import type { Workspace } from './types';
import { createWorkspaceModel } from './workspace';

/** A guest library written by an earlier session, and the id of its book. */
async function earlierGuest(kv: KeyValue): Promise<string> {
  const earlier = createWorkspaceModel(kv);
  await earlier.store.getState().init();
  earlier.store.getState().addBook();
  await earlier.flushSaves();
  return earlier.store.getState().books[0].id;
}

async function expectAccountApart(kv: KeyValue, m: ReturnType<typeof createWorkspaceModel>, guestBook: string): Promise<void> {
  await m.flushSaves();
  const s = m.store.getState();
  expect(s.owner).toBe('u1');
  expect(s.account?.id).toBe('u1');
  expect(s.books.map((b) => b.id)).not.toContain(guestBook);
  const stored = (await kv.get(headKey('u1'))) as Workspace | undefined;
  expect(stored?.books.map((b) => b.id) ?? []).not.toContain(guestBook);
  expect(((await kv.get(headKey(null))) as Workspace).books.map((b) => b.id)).toContain(guestBook);
}

describe('an owner switch made while the start-up load still reads', () => {
  it('asked for before the page began the load, starts it; the load the page asks for later is that same one', async () => {
    const factory = new IDBFactory();
    const kv = createKeyValue(() => factory);
    const guestBook = await earlierGuest(kv);
    const m = createWorkspaceModel(kv);
    await m.switchOwner({ id: 'u1' });
    await m.store.getState().init();
    await expectAccountApart(kv, m, guestBook);
  });

  it('waits for the load: the store holds the new owner, and the guest library is never stored as the account’s', async () => {
    const factory = new IDBFactory();
    const kv = createKeyValue(() => factory);
    const guestBook = await earlierGuest(kv);

    // The start-up read is slow; the switch is asked for meanwhile.
    let release!: () => void;
    const held = new Promise<void>((done) => (release = done));
    const slow: KeyValue = { ...kv, readPrefix: async (prefix) => (prefix.includes('guest') || prefix === headKey(null) ? (await held, kv.readPrefix(prefix)) : kv.readPrefix(prefix)) };
    const m = createWorkspaceModel(slow);
    const started = m.store.getState().init();
    const switched = m.switchOwner({ id: 'u1' });
    await new Promise((r) => setTimeout(r, 10));
    release();
    await Promise.all([started, switched]);
    await expectAccountApart(kv, m, guestBook);
  });
});
