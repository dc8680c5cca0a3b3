// Pages of the real model started one after another over the same in-memory
// IndexedDB and local storage, as reloads of one browser profile are.
import { IDBFactory } from 'fake-indexeddb';
import { createKeyValue, type KeyValue } from '../kv';
import { createWorkspaceModel, type WorkspaceModel } from '../workspace';
import { MemoryStorage } from './memoryStorage';

export interface Profile {
  /** The database itself, unwrapped. */
  inner: KeyValue;
  storage: MemoryStorage;
  /** A page started over the database (or over `kv`, a wrapper of it), its library loaded. */
  start(kv?: KeyValue): Promise<WorkspaceModel>;
}

export function profile(): Profile {
  const factory = new IDBFactory();
  const storage = new MemoryStorage();
  const inner = createKeyValue(() => factory);
  return {
    inner,
    storage,
    async start(kv = inner) {
      const m = createWorkspaceModel(kv, { storage: () => storage });
      await m.store.getState().init();
      return m;
    },
  };
}
