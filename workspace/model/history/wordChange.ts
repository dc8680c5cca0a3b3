// Words added and words removed by one hand-over of the editor, found from the
// stretch it changed alone: replacing a sentence counts as writing, though the
// net count barely moves. A word the edit only lengthened or mended stays one word.
import { wordCount } from '../helpers';
import type { TextEdit } from '../types';

export interface WordChange {
  added: number;
  removed: number;
}

const SPACE = /\p{White_Space}/u;
const PIECE = /[^\p{White_Space}]+/gu;
// A piece is a word when it holds a letter or a digit, as the reader's count has it.
const READ = /[\p{L}\p{N}]/u;

function isSpaceAt(text: string, i: number): boolean {
  return i >= 0 && i < text.length && SPACE.test(text[i]);
}

function pieces(text: string): string[] {
  return [...text.matchAll(PIECE)].map((m) => m[0]).filter((p) => READ.test(p));
}

/** Whether `at` lies inside a guide comment or the stretch touches one: there the counting rules are the full count's. */
function nearGuide(text: string, from: number, to: number): boolean {
  const open = text.lastIndexOf('<!--', from);
  if (open >= 0 && open > text.lastIndexOf('-->', from)) return true;
  const around = text.slice(Math.max(0, from - 4), Math.min(text.length, to + 4));
  return around.includes('<!--') || around.includes('-->');
}

function netOnly(delta: number): WordChange {
  return { added: Math.max(0, delta), removed: Math.max(0, -delta) };
}

/** The stretch an edit changed, from the editor when it told us, else found by comparing the texts. */
function stretch(before: string, after: string, edit?: TextEdit): TextEdit {
  if (edit && edit.base === before && edit.from <= edit.toA && edit.toA <= before.length && before.length - edit.toA === after.length - edit.toB) {
    return edit;
  }
  const max = Math.min(before.length, after.length);
  let from = 0;
  while (from < max && before.charCodeAt(from) === after.charCodeAt(from)) from++;
  let tail = 0;
  while (tail < max - from && before.charCodeAt(before.length - 1 - tail) === after.charCodeAt(after.length - 1 - tail)) tail++;
  return { base: before, from, toA: before.length - tail, toB: after.length - tail };
}

/**
 * Words added and removed between `before`, the text the editor changed, and
 * `after`. Near or inside a guide comment the full counts decide, as a net change.
 */
export function wordChange(before: string, after: string, edit?: TextEdit): WordChange {
  if (before === after) return { added: 0, removed: 0 };
  const span = stretch(before, after, edit);
  let start = span.from;
  while (start > 0 && !isSpaceAt(before, start - 1)) start--;
  let endA = span.toA;
  while (endA < before.length && !isSpaceAt(before, endA)) endA++;
  const endB = span.toB + (endA - span.toA);
  if (nearGuide(before, start, endA) || nearGuide(after, start, endB)) return netOnly(wordCount(after) - wordCount(before));
  const old = pieces(before.slice(start, endA));
  const now = pieces(after.slice(start, endB));
  // Pieces the edit left as they were (a sentence's last word before its new one).
  let lead = 0;
  while (lead < old.length && lead < now.length && old[lead] === now[lead]) lead++;
  let tail = 0;
  while (tail < old.length - lead && tail < now.length - lead && old[old.length - 1 - tail] === now[now.length - 1 - tail]) tail++;
  let removed = old.length - lead - tail;
  let added = now.length - lead - tail;
  // A word the edit began or ended inside, lengthened or mended, is the same word.
  if (lead === 0 && removed > 0 && added > 0 && READ.test(before.slice(start, span.from))) {
    removed--;
    added--;
  }
  if (tail === 0 && removed > 0 && added > 0 && READ.test(before.slice(span.toA, endA))) {
    removed--;
    added--;
  }
  return { added, removed };
}
