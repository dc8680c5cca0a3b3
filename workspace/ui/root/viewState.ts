// Memory-only state of the root view; the two layout preferences are remembered
// in local storage.
import { createStore } from 'zustand/vanilla';

export type Panel = 'publish' | 'history' | 'stats' | 'settings' | null;

export interface ViewState {
  sidebarPinned: boolean;
  sidebarPeek: boolean;
  toolsShown: boolean;
  zen: boolean;
  panel: Panel;
  reloadCounter: number;
  bookmarksApplied: ReadonlySet<string>;
  toast: string;
}

export const SIDEBAR_KEY = 'tw-sidebar';
export const TOOLS_KEY = 'tw-tools';

export function readFlag(key: string): boolean {
  try {
    return localStorage.getItem(key) === '1';
  } catch {
    return false;
  }
}

export function writeFlag(key: string, on: boolean): void {
  try {
    localStorage.setItem(key, on ? '1' : '0');
  } catch {
    // a storage that refuses writes only forgets the preference
  }
}

export const viewState = createStore<ViewState>()(() => ({
  sidebarPinned: readFlag(SIDEBAR_KEY),
  sidebarPeek: false,
  toolsShown: readFlag(TOOLS_KEY),
  zen: false,
  panel: null,
  reloadCounter: 0,
  bookmarksApplied: new Set<string>(),
  toast: '',
}));

viewState.subscribe((now, before) => {
  // On a narrow window the sidebar opens and closes as an overlay; the wide window's choice stays remembered.
  const narrow = typeof window !== 'undefined' && window.innerWidth <= 860;
  if (now.sidebarPinned !== before.sidebarPinned && !narrow) writeFlag(SIDEBAR_KEY, now.sidebarPinned);
  if (now.toolsShown !== before.toolsShown) writeFlag(TOOLS_KEY, now.toolsShown);
});
