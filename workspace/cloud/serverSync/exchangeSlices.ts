// A book's changes cut into exchanges the service takes: each slice holds at
// most so many items and bytes, so a large book goes up in several exchanges
// instead of one the service refuses. The book's order goes with the last
// slice, once every item it names is on its way.
import type { SentRecord, WireItem } from './exchangeWire';

/** Items per exchange: a tenth of the service's cap, so one slice answers quickly. */
export const MAX_SLICE_ITEMS = 1000;
/** Bytes of items per exchange, well under the service's 10 MiB body cap. */
export const MAX_SLICE_BYTES = 4 * 1024 * 1024;

const encoder = new TextEncoder();
const sizeOf = (entry: WireItem) => encoder.encode(JSON.stringify(entry)).length + 1;

export interface Slice {
  sent: SentRecord;
  /** Nothing of the book's changes was left out. */
  last: boolean;
}

/** The first slice of a book's changes; a single item larger than a slice still goes alone. */
export function firstSlice(whole: SentRecord, maxItems = MAX_SLICE_ITEMS, maxBytes = MAX_SLICE_BYTES): Slice {
  const entries = whole.request.items;
  let bytes = 0;
  let count = 0;
  for (const entry of entries) {
    const size = sizeOf(entry);
    if (count > 0 && (count + 1 > maxItems || bytes + size > maxBytes)) break;
    bytes += size;
    count += 1;
  }
  if (count === entries.length) return { sent: whole, last: true };
  const kept = entries.slice(0, count);
  const items = new Map([...whole.items].filter(([id]) => kept.some((e) => e.id === id && !e.deleted)));
  const request = { ...whole.request, items: kept };
  delete request.order;
  return { sent: { ...whole, request, items }, last: false };
}
