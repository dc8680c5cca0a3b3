// Keyboard shortcuts of the whole window, in every view.
import type { StoreApi } from 'zustand/vanilla';
import type { WorkspaceState } from '../../model/types';
import type { ViewState } from './viewState';

export function installShortcuts(target: Window, store: StoreApi<WorkspaceState>, view: StoreApi<ViewState>): () => void {
  const onKey = (event: KeyboardEvent) => {
    if (!(event.ctrlKey || event.metaKey)) return;
    if (event.shiftKey && (event.code === 'KeyL' || event.key.toLowerCase() === 'l')) {
      event.preventDefault();
      store.getState().openBook(null);
    } else if (event.code === 'Backslash' || event.key === '\\') {
      event.preventDefault();
      view.setState((s) => ({ sidebarPinned: !s.sidebarPinned }));
    }
  };
  target.addEventListener('keydown', onKey);
  return () => target.removeEventListener('keydown', onKey);
}
