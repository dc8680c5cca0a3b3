// Screens read the WorkspaceStore through this hook and redraw on the fields they pick.
import { useStore } from 'zustand';
import { workspaceStore } from '../model/workspace';
import type { WorkspaceState } from '../model/types';

export function useWorkspace<T>(selector: (state: WorkspaceState) => T): T {
  return useStore(workspaceStore, selector);
}

/** Redraws on every store notification, including the empty one sent when texts arrive. */
export function useTexts(): string {
  return useStore(workspaceStore, (s) => s.settings.lang);
}
