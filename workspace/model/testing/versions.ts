// Versions as tests look at them: an item that was never stored holds every
// version it took in memory.
import { historyOfList, storedHistory } from '../history';
import type { BookItem, ItemHistory, ItemVersion } from '../types';

/** The versions an item took since it was read, newest first, without their record keys. */
export function versionsIn(item: Pick<BookItem, 'history'> | undefined): ItemVersion[] {
  return (item?.history?.fresh ?? []).map(({ key: _key, ...v }) => v);
}

/** A history holding exactly these versions, newest first. */
export function historyOf(list: ItemVersion[]): ItemHistory | undefined {
  return historyOfList(list);
}

/** What the head record keeps of an item's history: its counts, without the versions in memory. */
export function countsOf(item: Pick<BookItem, 'history'>): ItemHistory | undefined {
  return item.history ? storedHistory(item.history) : undefined;
}
