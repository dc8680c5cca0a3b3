// Books deleted for good, noted on the owner's root folder so that a device
// still linking one does not make its folder again and bring it back. Drive
// holds few app properties per file, so only the newest notes are kept; an
// older deletion is by then long known to every device that syncs.
import type { DriveApi, DriveFile } from './driveApi';

const PREFIX = 'twGone.';
/** Well under Drive's 30 app properties per file, with room for the root's own tag. */
export const MAX_TOMBSTONES = 20;

/** The ids of books deleted for good that the root names. */
export function tombstonesOf(root: DriveFile): Set<string> {
  return new Set(Object.keys(root.appProperties).filter((k) => k.startsWith(PREFIX)).map((k) => k.slice(PREFIX.length)));
}

/** Notes the books on the root, dropping the oldest notes beyond the cap; gives the root's properties afterwards. */
export async function noteTombstones(api: DriveApi, root: DriveFile, ids: string[], now: number): Promise<Record<string, string>> {
  const stamp = now.toString(36).padStart(10, '0');
  const notes = new Map(Object.entries(root.appProperties).filter(([k]) => k.startsWith(PREFIX)));
  for (const id of ids) notes.set(PREFIX + id, stamp);
  const newestFirst = [...notes].sort((x, y) => (x[1] < y[1] ? 1 : x[1] > y[1] ? -1 : 0));
  const change: Record<string, string | null> = {};
  for (const [key, value] of newestFirst.slice(0, MAX_TOMBSTONES)) if (root.appProperties[key] !== value) change[key] = value;
  // Drive removes a property set to null.
  for (const [key] of newestFirst.slice(MAX_TOMBSTONES)) if (key in root.appProperties) change[key] = null;
  await api.patch(root.id, { appProperties: change });
  const after = { ...root.appProperties };
  for (const [key, value] of Object.entries(change)) {
    if (value === null) delete after[key];
    else after[key] = value;
  }
  return after;
}
