// Which text of a clash is the writer's own on this device: the copy, when this
// device set it aside (or Drive did, with no device named), else the item's.
import { copyText, settleClash, type ClashChoice, type CopyOrigin } from '../../model/conflictCopy';
import type { BookItem } from '../../model/types';
import { workspaceStore } from '../../model/workspace';

export interface ClashSides {
  mine: string;
  theirs: string;
  /** The device the other text came from, when it is known. */
  otherDevice?: string;
  at?: number;
  /** What each button keeps, in the model's terms. */
  keepMine: ClashChoice;
  keepTheirs: ClashChoice;
}

export function clashSides(clash: { copy: BookItem; item: BookItem; origin: CopyOrigin | null }, here: string): ClashSides {
  const copy = copyText(clash.copy.body);
  const origin = clash.origin;
  if (!origin || origin.device.id === here) return { mine: copy, theirs: clash.item.body, at: origin?.at, keepMine: 'copy', keepTheirs: 'item' };
  return { mine: clash.item.body, theirs: copy, otherDevice: origin.device.name, at: origin.at, keepMine: 'item', keepTheirs: 'copy' };
}

/** Settles a clash of a book through the store; the editor shows the text that stays. */
export function settle(bookId: string, copyId: string, choice: ClashChoice): void {
  workspaceStore.patch((s) => settleClash(s, bookId, copyId, choice, Date.now()));
}
