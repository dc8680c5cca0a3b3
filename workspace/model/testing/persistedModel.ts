// The real model (store and local persistence) over an in-memory IndexedDB,
// for tests of what reaches the disk: `reopen` starts a second page on the
// same database, as a reload does, and gives what it loaded.
import { IDBFactory } from 'fake-indexeddb';
import { createKeyValue } from '../kv';
import type { Account, Workspace } from '../types';
import { createWorkspaceModel, type WorkspaceModel } from '../workspace';
import { MemoryStorage } from './memoryStorage';

export interface PersistedModel extends WorkspaceModel {
  /** Commits what the store holds, then loads the library (the guest's, or the account's) afresh from the database, every book's texts read. */
  reopen(account?: Account): Promise<Workspace>;
}

export async function persistedModel(): Promise<PersistedModel> {
  const factory = new IDBFactory();
  const storage = new MemoryStorage();
  const open = () => createWorkspaceModel(createKeyValue(() => factory), { storage: () => storage });
  const model = open();
  await model.store.getState().init();
  model.store.getState().setSettings({ lang: 'en' });
  return {
    ...model,
    async reopen(account) {
      await model.flushSaves();
      const again = open();
      await again.store.getState().init();
      if (account) await again.switchOwner(account);
      for (const book of again.store.getState().books) await again.store.getState().loadBook(book.id);
      return again.store.getState();
    },
  };
}
