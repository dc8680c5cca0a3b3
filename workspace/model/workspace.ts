// The one WorkspaceStore of the page, wired to the key-value database. Loading
// this module creates the store and installs the listeners that flush saves
// when the page is hidden.
import { createKeyValue, type KeyValue } from './kv';
import { createMediaStore, type MediaStore } from './media';
import { createPersistence, type PageAddress, type Persistence } from './persistence';
import { createWorkspaceStore, type WorkspaceStore } from './store';

export interface WorkspaceModel extends Persistence {
  store: WorkspaceStore;
  media: MediaStore;
}

export function createWorkspaceModel(kv: KeyValue, address?: () => PageAddress | undefined): WorkspaceModel {
  const media = createMediaStore(kv);
  const persistence: Persistence = createPersistence(() => store, kv, { address });
  const store: WorkspaceStore = createWorkspaceStore({
    media,
    requestSave: () => persistence.requestSave(),
    load: () => persistence.init(),
  });
  return { ...persistence, store, media };
}

function pageAddress(): PageAddress | undefined {
  if (typeof location === 'undefined') return undefined;
  return {
    search: location.search,
    replace: (search) => history.replaceState(history.state, '', location.pathname + search + location.hash),
  };
}

export const model = createWorkspaceModel(createKeyValue(), pageAddress);
export const workspaceStore = model.store;
export const mediaStore = model.media;
export const { flushSaves, switchOwner, ownerGeneration } = model;

if (typeof window !== 'undefined') {
  // The desktop program calls this before its window goes and waits for the
  // answer: true once every change is committed, false when a write failed.
  (window as unknown as { tomewrightFlush?: () => Promise<boolean> }).tomewrightFlush = () =>
    model.flushSaves().then(
      () => !model.store.getState().saveError,
      () => false,
    );
  const flush = () => void model.flushSaves();
  window.addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flush();
  });
}
