// Zen follows the page's full-screen state, whatever started or ended it.
import type { StoreApi } from 'zustand/vanilla';
import type { ViewState } from './viewState';

export function installFullScreenTracking(doc: Document, view: StoreApi<ViewState>): () => void {
  const sync = () => view.setState({ zen: doc.fullscreenElement !== null });
  doc.addEventListener('fullscreenchange', sync);
  return () => doc.removeEventListener('fullscreenchange', sync);
}

/** Leaves full screen when the page is in it, otherwise asks for it; a refusal changes nothing. */
export function toggleFullScreen(): void {
  const request = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
  request?.catch(() => undefined);
}
