// The change in word count between two versions of a body, found from the lines
// the edit touched alone: a keystroke in a 200,000-word chapter must not recount it all.
import { wordCount } from './helpers';
import { readerWords } from './readerWords';
import { type Guides, guideRegions, shiftRegions, touchesRegion } from './guideRegions';
import type { TextEdit } from './types';

// Unicode white space, as the full count splits at, so the result always equals it.
function isSpace(code: number): boolean {
  return (
    (code >= 9 && code <= 13) ||
    code === 32 ||
    code === 0x85 ||
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000
  );
}

const CHUNK = 2048;

function commonPrefix(a: string, b: string): number {
  const max = Math.min(a.length, b.length);
  let i = 0;
  while (i + CHUNK <= max && a.substring(i, i + CHUNK) === b.substring(i, i + CHUNK)) i += CHUNK;
  while (i < max && a.charCodeAt(i) === b.charCodeAt(i)) i++;
  return i;
}

function commonSuffix(a: string, b: string, limit: number): number {
  let n = 0;
  while (n + CHUNK <= limit && a.substring(a.length - n - CHUNK, a.length - n) === b.substring(b.length - n - CHUNK, b.length - n)) n += CHUNK;
  while (n < limit && a.charCodeAt(a.length - 1 - n) === b.charCodeAt(b.length - 1 - n)) n++;
  return n;
}

// The comments of the text last counted: the next edit starts from them.
let lastGuides: { text: string; guides: Guides } | null = null;

function guidesOf(text: string): Guides {
  if (lastGuides?.text !== text) lastGuides = { text, guides: guideRegions(text) };
  return lastGuides.guides;
}

/** Whether a guide comment reaches into the stretch from..to, widened over the spaces around it, or touches it. */
function nearGuide(text: string, guides: Guides, from: number, to: number): boolean {
  let start = from;
  while (start > 0 && isSpace(text.charCodeAt(start - 1))) start--;
  let end = to;
  while (end < text.length && isSpace(text.charCodeAt(end))) end++;
  return touchesRegion(guides, start - 4, end + 4);
}

// An edit counts only for the text it was made on, and only when its stretch fits it.
function fits(edit: TextEdit | undefined, before: string, after: string): edit is TextEdit {
  return (
    edit !== undefined &&
    edit.base === before &&
    edit.from >= 0 &&
    edit.from <= edit.toA &&
    edit.from <= edit.toB &&
    edit.toA <= before.length &&
    before.length - edit.toA === after.length - edit.toB
  );
}

export function wordDelta(before: string, after: string, edit?: TextEdit): number {
  if (before === after) return 0;
  let prefix: number;
  let suffix: number;
  if (fits(edit, before, after)) {
    prefix = edit.from;
    suffix = before.length - edit.toA;
  } else {
    prefix = commonPrefix(before, after);
    suffix = commonSuffix(before, after, Math.min(before.length, after.length) - prefix);
  }
  // Widen to whole lines, where every counting rule stays: the shared prefix and suffix hold the same characters in both.
  const start = prefix === 0 ? 0 : before.lastIndexOf('\n', prefix - 1) + 1;
  const lineEnd = before.indexOf('\n', before.length - suffix);
  const endBefore = lineEnd < 0 ? before.length : lineEnd;
  const endAfter = endBefore + after.length - before.length;
  const guidesBefore = guidesOf(before);
  const guidesAfter = shiftRegions(guidesBefore, after, prefix, before.length - suffix, after.length - suffix);
  lastGuides = { text: after, guides: guidesAfter };
  if (nearGuide(before, guidesBefore, start, endBefore) || nearGuide(after, guidesAfter, start, endAfter)) {
    return wordCount(after) - wordCount(before);
  }
  return readerWords(after, start, endAfter) - readerWords(before, start, endBefore);
}
