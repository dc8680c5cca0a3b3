// The one place that reads an item's versions: the Versions tab, a restore and
// a copy of a book all come here. The versions the item took since it was read
// are laid over the stored records, and the bounds every history keeps are
// applied to both, so a page shows exactly what the next write leaves.
import { keysBeyondBounds, VERSION_PAGE } from './history';
import type { KeyValue } from './kv';
import { pieceId, versionKey, versionPrefix, type PieceChange } from './storedLayout';
import type { BookItem, ItemVersion } from './types';

export interface VersionPage {
  /** Newest first, each with its `key`. */
  versions: ItemVersion[];
  /** Older versions follow: ask again with the last one's key as `before`. */
  more: boolean;
}

export interface PageRequest {
  /** The key of the last version already shown. */
  before?: string;
  limit?: number;
}

const isVersion = (v: unknown): v is ItemVersion =>
  typeof v === 'object' && v !== null && typeof (v as ItemVersion).body === 'string' && typeof (v as ItemVersion).t === 'number';

/** Version keys of an item, stored and fresh, that its bounds keep, newest first. */
async function keptKeys(kv: KeyValue, owner: string | null, piece: string, fresh: ReadonlyMap<string, ItemVersion>) {
  const prefix = versionPrefix(owner, piece);
  const stored = (await kv.keys(prefix)).map((key) => key.slice(prefix.length));
  const all = new Set([...stored, ...fresh.keys()]);
  const beyond = new Set(keysBeyondBounds(all));
  return [...all].filter((key) => !beyond.has(key)).sort().reverse();
}

export async function readVersions(
  kv: KeyValue,
  owner: string | null,
  bookId: string,
  item: Pick<BookItem, 'id' | 'history'>,
  request: PageRequest = {},
): Promise<VersionPage> {
  const piece = pieceId(bookId, item.id);
  const fresh = new Map((item.history?.fresh ?? []).map((v) => [v.key!, v] as const));
  const keys = await keptKeys(kv, owner, piece, fresh);
  const limit = request.limit ?? VERSION_PAGE;
  const from = request.before === undefined ? keys : keys.filter((key) => key < request.before!);
  const page = from.slice(0, limit);
  const unread = page.filter((key) => !fresh.has(key));
  const values = await kv.getMany(unread.map((key) => versionKey(owner, piece, key)));
  const read = new Map(unread.map((key, i) => [key, values[i]] as const));
  const versions: ItemVersion[] = [];
  for (const key of page) {
    const value = fresh.get(key) ?? read.get(key);
    // A record damaged on disk is skipped, not shown as an empty text.
    if (isVersion(value)) versions.push({ ...value, key });
  }
  return { versions, more: from.length > limit };
}

/**
 * The full keys of stored or new versions that fall outside their item's bounds
 * once a change's new versions are added. Only items whose history reaches
 * beyond what this page holds in memory are looked up on disk.
 */
export async function versionsBeyondBounds(kv: KeyValue, owner: string | null, change: PieceChange): Promise<Set<string>> {
  const out = new Set<string>();
  await Promise.all(
    [...change.versions].map(async ([piece, added]) => {
      const prefix = versionPrefix(owner, piece);
      const stored = change.older.has(piece) ? (await kv.keys(prefix)).map((key) => key.slice(prefix.length)) : [];
      for (const key of keysBeyondBounds(new Set([...stored, ...added.map((v) => v.key!)]))) out.add(prefix + key);
    }),
  );
  return out;
}
