// Once after start, blobs that no stored Workspace, journal or live state names
// are deleted: they were left by a close between a cover's replacement and the
// write that dropped it. Any read that fails ends the sweep without deleting.
import { mediaOf } from './mediaRefs';
import type { KeyValue } from './kv';

const MEDIA_PREFIX = 'tomewright:media:';
const WORKSPACE_PREFIX = 'tomewright:platform:';

/** A stored Workspace record of any layout: an older single record, or a head (which carries no text). */
function isWorkspaceRecord(key: string): boolean {
  const rest = key.slice(WORKSPACE_PREFIX.length);
  const [version, owner, ...more] = rest.split(':');
  return /^v\d+$/.test(version) && owner !== undefined && more.length === 0;
}

export async function sweepMedia(
  kv: KeyValue,
  live: () => Set<string>,
  journals: () => unknown[],
): Promise<number> {
  const blobs = await kv.keys(MEDIA_PREFIX);
  if (blobs.length === 0) return 0;
  const named = new Set<string>();
  for (const key of await kv.keys(WORKSPACE_PREFIX)) {
    if (isWorkspaceRecord(key)) mediaOf(await kv.get(key), named);
  }
  for (const entry of journals()) mediaOf((entry as { head?: unknown } | null)?.head, named);
  // Read last: a cover chosen while the sweep read is named here.
  for (const id of live()) named.add(id);
  const unnamed = blobs.filter((key) => !named.has(key.slice(MEDIA_PREFIX.length)));
  for (const key of unnamed) await kv.del(key);
  return unnamed.length;
}
