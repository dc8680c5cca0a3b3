// The one WorkspaceStore of the page, with local persistence following it.
// Loading this module creates both and installs the listeners that journal
// and flush unsaved changes when the page is hidden or goes away.
import { createKeyValue, type KeyValue } from './kv';
import { createMediaStore, type MediaStore } from './media';
import { createPersistence, type PageAddress, type Persistence, type PersistenceOptions } from './persistence';
import { createWorkspaceStore, type WorkspaceStore } from './store';

export interface WorkspaceModel extends Persistence {
  store: WorkspaceStore;
  media: MediaStore;
}

export function createWorkspaceModel(kv: KeyValue, options: PersistenceOptions = {}): WorkspaceModel {
  const media = createMediaStore(kv);
  const store = createWorkspaceStore({ media });
  const persistence = createPersistence(store, kv, media, options);
  store.setState({ init: persistence.init });
  return { ...persistence, store, media };
}

function pageAddress(): PageAddress | undefined {
  if (typeof location === 'undefined') return undefined;
  return {
    search: location.search,
    replace: (search) => history.replaceState(history.state, '', location.pathname + search + location.hash),
  };
}

export const model = createWorkspaceModel(createKeyValue(), { address: pageAddress, sweep: typeof window !== 'undefined' });
export const workspaceStore = model.store;
export const mediaStore = model.media;
export const writerLock = model.lock;
export const { flushSaves, switchOwner, ownerGeneration, readOwner, readVersions } = model;

if (typeof window !== 'undefined') {
  // The desktop program calls this before its window goes and waits for the
  // answer: true once every change is committed, false when a write failed.
  (window as unknown as { tomewrightFlush?: () => Promise<boolean> }).tomewrightFlush = () =>
    model.flushSaves().then(
      () => !model.store.getState().saveError,
      () => false,
    );
  const hidden = () => model.pageHidden();
  window.addEventListener('pagehide', hidden);
  window.addEventListener('beforeunload', hidden);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') hidden();
  });
}
