// The typing state fades the chrome while the writer types; the mouse brings it
// back, and touching the left edge peeks the sidebar.
import type { StoreApi } from 'zustand/vanilla';
import type { ViewState } from './viewState';

const EDGE = 14;
const TOP_CLEAR = 60;

export function installTypingState(doc: Document, view: StoreApi<ViewState>): () => void {
  const root = doc.documentElement;
  const onKey = (event: KeyboardEvent) => {
    if (event.ctrlKey || event.metaKey || [...event.key].length !== 1) return;
    // Already typing: the class is not set again, so a keystroke leaves the page's styles alone.
    if (root.classList.contains('typing')) return;
    const target = event.target as Element | null;
    if (target?.closest?.('.editor-host')) root.classList.add('typing');
  };
  const onMove = (event: MouseEvent) => {
    root.classList.remove('typing');
    if (event.clientX < EDGE && event.clientY > TOP_CLEAR && !view.getState().sidebarPeek) {
      view.setState({ sidebarPeek: true });
    }
  };
  doc.addEventListener('keydown', onKey, true);
  doc.addEventListener('mousemove', onMove, { passive: true });
  return () => {
    doc.removeEventListener('keydown', onKey, true);
    doc.removeEventListener('mousemove', onMove);
  };
}
