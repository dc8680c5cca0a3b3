import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { createKeyValue, type KeyValue } from './kv';
import { headKey } from './storedLayout';
import type { Workspace } from './types';
import { createWorkspaceModel } from './workspace';

describe('an owner switch made while the start-up load still reads', () => {
  it('waits for the load: the store holds the new owner, and the guest library is never stored as the account’s', async () => {
    const factory = new IDBFactory();
    const kv = createKeyValue(() => factory);
    // A guest library written by an earlier session.
    const earlier = createWorkspaceModel(kv);
    await earlier.store.getState().init();
    earlier.store.getState().addBook();
    await earlier.flushSaves();
    const guestBook = earlier.store.getState().books[0].id;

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
    await m.flushSaves();

    const s = m.store.getState();
    expect(s.owner).toBe('u1');
    expect(s.account?.id).toBe('u1');
    expect(s.books.map((b) => b.id)).not.toContain(guestBook);
    const stored = (await kv.get(headKey('u1'))) as Workspace | undefined;
    expect(stored?.books.map((b) => b.id) ?? []).not.toContain(guestBook);
    expect(((await kv.get(headKey(null))) as Workspace).books.map((b) => b.id)).toContain(guestBook);
  });
});
