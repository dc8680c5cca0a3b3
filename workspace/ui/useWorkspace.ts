// Screens read the WorkspaceStore through these hooks and redraw on the fields they pick.
import { createContext, useContext, useSyncExternalStore } from 'react';
import { useStore } from 'zustand';
import { workspaceStore } from '../model/workspace';
import type { WorkspaceState } from '../model/types';

/** Reads without taking the editor's waiting text: drawing must not change the store. */
const drawnStore = { ...workspaceStore, getState: workspaceStore.peekState, getInitialState: workspaceStore.peekState };

export function useWorkspace<T>(selector: (state: WorkspaceState) => T): T {
  return useStore(drawnStore, selector);
}

// When a language's texts arrive the store notifies without changing anything;
// counting those empty changes lets the screens redraw for them alone.
let textsVersion = 0;
workspaceStore.subscribe((now, before) => {
  for (const key in now) if (now[key as keyof WorkspaceState] !== before[key as keyof WorkspaceState]) return;
  textsVersion++;
});

export function useTextsVersion(): number {
  return useSyncExternalStore(workspaceStore.subscribe, () => textsVersion);
}

/** The texts version as the root view hands it down, so screens drawn once and kept (memo) still redraw for new texts. */
export const TextsVersion = createContext(0);

/** Redraws a kept component when a language's texts arrive; a context reaches it past its parents' memo. */
export function useTextsRedraw(): void {
  useContext(TextsVersion);
}
