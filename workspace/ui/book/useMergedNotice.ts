// A quiet word at the foot of the editor when another device's edits reached the
// open chapter: the server sync raised `remoteTick` for the same owner.
import { useEffect } from 'react';
import { screenTexts } from '../../i18n/translate';
import type { WorkspaceState } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';
import { showToast } from './toast';

type Seen = Pick<WorkspaceState, 'remoteTick' | 'owner' | 'account' | 'ready'>;

/** Another device's edits reached the open chapter: the tick rose with the owner unchanged and signed in. */
export function mergedHere(next: Seen, prev: Seen): boolean {
  // An owner switch raises the tick too; only the signed-in library's own merges are told.
  return next.remoteTick !== prev.remoteTick && next.owner === prev.owner && next.account !== null && next.ready;
}

export function useMergedNotice(lang: string): void {
  useEffect(
    () =>
      workspaceStore.subscribe((next, prev) => {
        if (mergedHere(next, prev)) showToast(screenTexts(lang, twoDevicesTexts).merged);
      }),
    [lang],
  );
}
