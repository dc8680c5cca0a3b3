// Screens read the WorkspaceStore through these hooks and redraw on the fields they pick.
import { useSyncExternalStore } from 'react';
import { useStore } from 'zustand';
import { workspaceStore } from '../model/workspace';
import type { WorkspaceState } from '../model/types';

export function useWorkspace<T>(selector: (state: WorkspaceState) => T): T {
  return useStore(workspaceStore, selector);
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
