// The guest's writing log through Drive: one small JSON file per device in the
// root folder. This device writes only its own file, and only when its log
// changed; it reads another device's file only when Drive's version moved.
// What a file holds is checked entry by entry and merged by id.
import type { DriveApi, DriveFile } from '../drive/driveApi';
import { DriveFileTooBig } from '../drive/driveFailure';
import { quoted } from '../drive/passContext';
import { worthKeeping } from '../../model/history/sessionLog';
import type { WritingHistory } from '../../model/history/writingHistory';

/** Many years of daily sessions fit in far less; a bigger file is no log of ours. */
export const MAX_HISTORY_FILE = 4 * 1024 * 1024;
/** Devices' files read in one pass, at the most. */
const MAX_DEVICE_FILES = 50;
const KIND = 'history';

export interface DriveHistory {
  /** This device's log changed since it was last written to Drive. */
  pending(): boolean;
  /** Writes this device's file and merges the others'; `check` throws once the pass's owner is gone. */
  run(api: DriveApi, rootId: string, check: () => void): Promise<void>;
}

export function historyFileName(device: string): string {
  return `tomewright-history-${device}.json`;
}

export function createDriveHistory(history: WritingHistory): DriveHistory {
  // Per root folder: the text last written and each other file's version last read.
  let root = '';
  let written = '';
  let seen = new Map<string, string>();

  const content = () => JSON.stringify({ device: history.device, entries: history.ownEntries().filter(worthKeeping) });

  return {
    pending: () => history.owner === null && content() !== written,
    async run(api, rootId, check) {
      // Only the guest's log travels by Drive; an account's goes through the service.
      if (history.owner !== null) return;
      if (root !== rootId) {
        root = rootId;
        written = '';
        seen = new Map();
      }
      const files = await api.list(`${quoted(rootId)} in parents and trashed=false and appProperties has { key='twKind' and value='${KIND}' }`);
      check();
      const mine = files.find((f) => f.appProperties.twDevice === history.device);
      const text = content();
      if (text !== written) {
        const metadata = {
          name: historyFileName(history.device),
          mimeType: 'application/json',
          appProperties: { twKind: KIND, twDevice: history.device },
          ...(mine ? {} : { parents: [rootId] }),
        };
        await api.uploadMultipart(mine?.id ?? null, metadata, text, 'application/json');
        written = text;
      }
      const others = files.filter((f: DriveFile) => f.appProperties.twDevice && f.appProperties.twDevice !== history.device).slice(0, MAX_DEVICE_FILES);
      for (const file of others) {
        if (seen.get(file.id) === file.version) continue;
        let entries: unknown[] = [];
        try {
          const parsed: unknown = JSON.parse(await api.downloadText(file.id, MAX_HISTORY_FILE));
          const list = typeof parsed === 'object' && parsed !== null ? (parsed as { entries?: unknown }).entries : undefined;
          if (Array.isArray(list)) entries = list;
        } catch (error) {
          // A damaged or oversized file is no log; Drive's own failures end the pass.
          if (!(error instanceof SyntaxError) && !(error instanceof DriveFileTooBig)) throw error;
        }
        check();
        // A file speaks for the device it names, never for another.
        const device = file.appProperties.twDevice;
        history.merge(entries.filter((e) => (e as { device?: unknown } | null)?.device === device));
        seen.set(file.id, file.version);
      }
    },
  };
}
