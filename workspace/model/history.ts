// An item's version history as the model keeps it: counts and times in memory,
// the versions themselves in stored records of their own. A version's record
// key tells when it was taken and what sort it is, so the rule that keeps a
// history within bounds can be applied to the keys alone, without reading a
// single text.
import type { BookItem, ItemHistory, ItemVersion } from './types';

export const MAX_VERSIONS = 40;
/** A text that lost a clash: kept whatever comes after it. */
export const PINNED_LABEL = 'conflict';
/** Incoming texts of one item are kept at most once per hour, so a busy other device cannot flood the history. */
export const INCOMING_GAP = 3_600_000;
/** How many versions the Versions tab shows before the writer asks for more. */
export const VERSION_PAGE = 20;

/** Texts that arrived from elsewhere: another device's or Drive's replaced the one kept here. */
const INCOMING = new Set(['sync', 'drive']);

/** a: taken automatically, o: the writer's own otherwise, i: from elsewhere, p: pinned. */
type VersionSort = 'a' | 'o' | 'i' | 'p';

function sortOf(version: ItemVersion): VersionSort {
  if (version.label === undefined) return 'a';
  if (version.label === PINNED_LABEL) return 'p';
  return INCOMING.has(version.label) ? 'i' : 'o';
}

const TIME_DIGITS = 15;
const TURN_DIGITS = 4;
const TURNS = 36 ** TURN_DIGITS;
/** Keeps versions taken in the same millisecond in the order they were taken. */
let turn = 0;

/**
 * A record key that sorts by time, then by the order versions were taken in;
 * its sort follows, and a random tail keeps two pages' versions apart.
 */
export function newVersionKey(version: ItemVersion): string {
  const t = Number.isFinite(version.t) ? Math.min(10 ** TIME_DIGITS - 1, Math.max(0, Math.floor(version.t))) : 0;
  turn = (turn + 1) % TURNS;
  // The tail needs no secrecy, only to differ between pages; it leaves the ids' random source alone.
  const tail = Math.floor(Math.random() * 36 ** 8).toString(36).padStart(8, '0');
  return `${String(t).padStart(TIME_DIGITS, '0')}.${turn.toString(36).padStart(TURN_DIGITS, '0')}.${sortOf(version)}.${tail}`;
}

const sortOfKey = (key: string): VersionSort => key.charAt(TIME_DIGITS + TURN_DIGITS + 2) as VersionSort;

export const EMPTY_HISTORY: ItemHistory = { own: 0, auto: 0, incoming: 0, pinned: 0, newest: 0, newestIncoming: 0 };

export function versionCount(item: Pick<BookItem, 'history'>): number {
  const h = item.history;
  return h ? h.own + h.incoming + h.pinned : 0;
}

/** When the item's newest version was taken; 0 when it has none. */
export const newestVersion = (item: Pick<BookItem, 'history'>): number => item.history?.newest ?? 0;

/**
 * Which keys of one item's history go so that it stays within bounds: the
 * writer's own versions and incoming ones each keep MAX_VERSIONS, so no run of
 * incoming changes pushes out what was written here; a full own history gives
 * up its oldest automatic version first, keeping milestones. Pinned versions
 * are never cut.
 */
export function keysBeyondBounds(keys: Iterable<string>): string[] {
  const newestFirst = [...keys].sort().reverse();
  const own = newestFirst.filter((k) => sortOfKey(k) === 'a' || sortOfKey(k) === 'o');
  const incoming = newestFirst.filter((k) => sortOfKey(k) === 'i');
  const out = incoming.slice(MAX_VERSIONS);
  let extra = own.length - MAX_VERSIONS;
  if (extra <= 0) return out;
  // Oldest automatic versions first, then the oldest of the rest.
  const autos = own.filter((k) => sortOfKey(k) === 'a').reverse();
  const dropped = new Set(autos.slice(0, extra));
  extra -= dropped.size;
  for (const key of [...own].reverse()) {
    if (extra <= 0) break;
    if (!dropped.has(key)) {
      dropped.add(key);
      extra--;
    }
  }
  return [...out, ...dropped];
}

/**
 * The history with a new version in front. An incoming version within an hour
 * of the previous incoming one is left out (the older one holds the text as it
 * stood before the run). Bounds are kept as `keysBeyondBounds` keeps them: a
 * fresh version that falls out is forgotten here, a stored one goes with the
 * next write.
 */
export function pushVersion(item: Pick<BookItem, 'history'>, version: ItemVersion): ItemHistory {
  const h = item.history ?? EMPTY_HISTORY;
  const sort = sortOf(version);
  if (sort === 'i' && h.newestIncoming !== 0 && Math.abs(version.t - h.newestIncoming) < INCOMING_GAP) return h;
  const fresh = [{ ...version, key: newVersionKey(version) }, ...(h.fresh ?? [])];
  const next: ItemHistory = { ...h, newest: version.t, fresh };
  if (sort === 'i') next.newestIncoming = version.t;
  if (sort === 'p') next.pinned++;
  else if (sort === 'i') next.incoming++;
  else {
    next.own++;
    if (sort === 'a') next.auto++;
  }
  return withinBounds(next);
}

/** Counts brought back within bounds, dropping from `fresh` what falls out of it. */
function withinBounds(h: ItemHistory): ItemHistory {
  const fresh = h.fresh ?? [];
  const freshSorts = (sorts: string) => fresh.filter((v) => sorts.includes(sortOfKey(v.key!)));
  // Stored versions are older than fresh ones, so a fresh one falls out only when none of its sort is stored.
  const forget = (sorts: string, storedOfSort: number): ItemVersion | undefined => {
    const mine = freshSorts(sorts);
    return storedOfSort - mine.length > 0 ? undefined : mine[mine.length - 1];
  };
  const out = { ...h };
  let gone: ItemVersion | undefined;
  if (out.incoming > MAX_VERSIONS) {
    gone = forget('i', out.incoming);
    out.incoming--;
  } else if (out.own > MAX_VERSIONS) {
    if (out.auto > 0) {
      gone = forget('a', out.auto);
      out.auto--;
    } else gone = forget('o', out.own);
    out.own--;
  }
  if (gone) out.fresh = fresh.filter((v) => v !== gone);
  return out;
}

/** The history of a whole list of versions, newest first, as earlier builds kept it in the item. */
export function historyOfList(list: readonly ItemVersion[]): ItemHistory | undefined {
  const versions = list.filter((v): v is ItemVersion => typeof v === 'object' && v !== null && typeof v.body === 'string');
  if (versions.length === 0) return undefined;
  // Keys are given oldest first, so versions of the same moment keep their order.
  const fresh = versions
    .slice()
    .reverse()
    .map((v) => ({ ...v, t: typeof v.t === 'number' ? v.t : 0, key: newVersionKey(v) }))
    .reverse();
  const h: ItemHistory = { ...EMPTY_HISTORY, newest: fresh[0].t, fresh };
  for (const v of fresh) {
    const sort = sortOfKey(v.key);
    if (sort === 'p') h.pinned++;
    else if (sort === 'i') {
      h.incoming++;
      if (h.newestIncoming === 0) h.newestIncoming = v.t;
    } else {
      h.own++;
      if (sort === 'a') h.auto++;
    }
  }
  return h;
}

/** The history without the versions held in memory, as the head record keeps it. */
export function storedHistory(h: ItemHistory): ItemHistory {
  if (!h.fresh) return h;
  const { fresh: _fresh, ...counts } = h;
  return counts;
}

const isCount = (v: unknown) => typeof v === 'number' && Number.isInteger(v) && v >= 0;

/** A stored history summary, or null when it cannot be read (its versions are still read from their records). */
export function readHistory(raw: unknown): ItemHistory | null {
  if (typeof raw !== 'object' || raw === null || Array.isArray(raw)) return null;
  const h = raw as Record<string, unknown>;
  const sound = ['own', 'auto', 'incoming', 'pinned'].every((k) => isCount(h[k])) && typeof h.newest === 'number' && typeof h.newestIncoming === 'number';
  return sound ? (storedHistory(h as unknown as ItemHistory)) : null;
}
