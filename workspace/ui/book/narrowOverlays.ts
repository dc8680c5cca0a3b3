// Up to 860 px the sidebar and the side panel lie over the text. There at most
// one of them is open, and arriving at that width (opening a book, or a window
// made narrow) shows the text with neither.
import { useEffect } from 'react';
import { viewState, type ViewState } from '../root/viewState';

/** Up to this width the sidebar and the panel lie over the editor. */
export const NARROW = 860;

type Overlays = Pick<ViewState, 'sidebarPinned' | 'sidebarPeek' | 'panel'>;

const sidebarOpen = (v: Overlays) => v.sidebarPinned || v.sidebarPeek;

/** What to close so that one overlay at most stays: the one opened last wins. */
export function oneOverlay(now: Overlays, before: Overlays): Partial<Overlays> | null {
  if (!sidebarOpen(now) || now.panel === null) return null;
  const panelJustOpened = before.panel === null;
  return panelJustOpened ? { sidebarPinned: false, sidebarPeek: false } : { panel: null };
}

export const NO_OVERLAYS: Overlays = { sidebarPinned: false, sidebarPeek: false, panel: null };

const isNarrow = () => window.innerWidth <= NARROW;

/** Keeps the rule while the book workspace is shown. */
export function useNarrowOverlays(): void {
  useEffect(() => {
    if (isNarrow()) viewState.setState(NO_OVERLAYS);
    const media = window.matchMedia(`(max-width: ${NARROW}px)`);
    const onWidth = () => {
      if (media.matches) viewState.setState(NO_OVERLAYS);
    };
    media.addEventListener('change', onWidth);
    const stop = viewState.subscribe((now, before) => {
      if (!isNarrow()) return;
      const change = oneOverlay(now, before);
      if (change) viewState.setState(change);
    });
    return () => {
      media.removeEventListener('change', onWidth);
      stop();
    };
  }, []);
}
