import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { createKeyValue } from './kv';

describe('the key-value database', () => {
  it('a batch lands whole or not at all', async () => {
    const factory = new IDBFactory();
    const kv = createKeyValue(() => factory);
    await kv.batch([['a', 1], ['b', 2]], []);
    // A value that cannot be cloned fails the batch after the first put was made.
    await expect(kv.batch([['a', 10], ['c', () => undefined]], ['b'])).rejects.toThrow();
    expect([...(await kv.readPrefix('')).entries()]).toEqual([['a', 1], ['b', 2]]);
  });

  it('reads only the keys under a prefix', async () => {
    const kv = createKeyValue(() => new IDBFactory());
    await kv.batch([['x:1', 1], ['x:2', 2], ['x', 0], ['y:1', 3]], []);
    expect([...(await kv.readPrefix('x:')).keys()]).toEqual(['x:1', 'x:2']);
    expect(await kv.keys('x')).toEqual(['x', 'x:1', 'x:2']);
  });

  it('a database someone made without our store gets it instead of failing every write', async () => {
    const factory = new IDBFactory();
    await new Promise<void>((done) => {
      const open = factory.open('keyval-store');
      open.onsuccess = () => (open.result.close(), done());
    });
    const kv = createKeyValue(() => factory);
    await kv.set('k', 'v');
    expect(await kv.get('k')).toBe('v');
  });
});
