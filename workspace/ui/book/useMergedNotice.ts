// A quiet word at the foot of the editor when another device's edits reached the
// open chapter: the server sync raised `remoteTick` for the same owner.
import { useEffect } from 'react';
import { screenTexts } from '../../i18n/translate';
import { workspaceStore } from '../../model/workspace';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';
import { showToast } from './toast';

export function useMergedNotice(lang: string): void {
  useEffect(
    () =>
      workspaceStore.subscribe((next, prev) => {
        // An owner switch raises the tick too; only the signed-in library's own merges are told.
        if (next.remoteTick === prev.remoteTick || next.owner !== prev.owner || !next.account || !next.ready) return;
        showToast(screenTexts(lang, twoDevicesTexts).merged);
      }),
    [lang],
  );
}
