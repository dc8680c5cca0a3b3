// The words and the look of the server sync's status, for the dialog and the buttons.
import type { TextKey } from '../../i18n/translate';
import type { SyncStatus } from '../../model/types';
import { formatTime } from '../common/formats';

export function syncStatusKey(status: SyncStatus): TextKey {
  if (status === 'off') return 'syncOff';
  if (status === 'syncing') return 'syncing';
  if (status === 'error') return 'syncError';
  if (status === 'offline') return 'syncOffline';
  return 'syncIdle';
}

/** The local time of day of a time stamp, in the interface language. */
export function timeOfDay(t: number, lang: string): string {
  return formatTime(lang, t);
}
