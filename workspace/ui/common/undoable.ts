// One undoable step at a time: a trash, or a delete forever held back until its
// offer to undo runs out. A new step ends the one before it (a held-back delete
// then goes ahead); a page that closes first leaves the item in the trash.
import { createStore } from 'zustand/vanilla';

/** Long enough to read the message and reach the button, short enough not to linger. */
export const UNDO_WINDOW = 8000;

export interface UndoOffer {
  /** Counts offers, so a late timer never closes a newer one. */
  serial: number;
  text: string;
  /** Ids whose delete forever waits; screens hide them meanwhile. */
  held: readonly string[];
}

interface Step {
  undo(): void;
  /** Runs once the offer ended without an undo. */
  commit?(): void;
}

export const undoOffer = createStore<{ offer: UndoOffer | null }>(() => ({ offer: null }));

let current: (Step & { serial: number }) | null = null;
let timer: ReturnType<typeof setTimeout> | undefined;
let serial = 0;

function settle(undo: boolean): void {
  const step = current;
  clearTimeout(timer);
  current = null;
  undoOffer.setState({ offer: null });
  if (!step) return;
  if (undo) step.undo();
  else step.commit?.();
}

/** Shows `text` with an "Undo" button; `undo` runs if it is pressed in time, `commit` otherwise. */
export function offerUndo(text: string, step: Step, held: readonly string[] = []): void {
  settle(false);
  serial += 1;
  current = { ...step, serial };
  undoOffer.setState({ offer: { serial, text, held } });
  const mine = serial;
  timer = setTimeout(() => {
    if (current?.serial === mine) settle(false);
  }, UNDO_WINDOW);
}

export function undoNow(): void {
  settle(true);
}

export function dismissOffer(): void {
  settle(false);
}
