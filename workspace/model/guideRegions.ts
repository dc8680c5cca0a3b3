// Where a text's guide comments lie, found the way they are removed: each "<!--" up
// to the nearest "-->", with the line breaks after it; an unclosed "<!--" is plain
// text. Carried across each edit, so a keystroke in a long chapter looks only
// around itself.

export interface Guides {
  /** Flat pairs: the start of each comment and the end of the line breaks after it. */
  spans: readonly number[];
  /** The "<!--" the scan stopped at for want of a "-->", or -1. */
  unclosed: number;
}

const OPEN = '<!--';
const CLOSE = '-->';

/** The end of the comment opening at `open`, or -1 when it is never closed. */
function endOf(text: string, open: number): number {
  const close = text.indexOf(CLOSE, open + OPEN.length);
  if (close < 0) return -1;
  let after = close + CLOSE.length;
  while (text.charCodeAt(after) === 10) after++;
  return after;
}

/** Scans from `pos`, a point outside any comment, to the end of the text. */
function scanFrom(text: string, pos: number, spans: number[]): Guides {
  for (;;) {
    const open = text.indexOf(OPEN, pos);
    if (open < 0) return { spans, unclosed: -1 };
    const end = endOf(text, open);
    if (end < 0) return { spans, unclosed: open };
    spans.push(open, end);
    pos = end;
  }
}

export function guideRegions(text: string): Guides {
  return scanFrom(text, 0, []);
}

/**
 * The index of the first old comment at or after `pos` when the old scan was outside
 * every comment there, or null when it was inside one or had stopped before it.
 */
function outsideOld(old: Guides, pos: number): number | null {
  if (old.unclosed >= 0 && old.unclosed < pos) return null;
  const { spans } = old;
  for (let i = 0; i < spans.length; i += 2) {
    if (spans[i] >= pos) return i;
    if (spans[i + 1] > pos) return null;
  }
  return spans.length;
}

/**
 * The comments of `text`, made from those of the text before an edit that turned
 * the stretch from..toA into from..toB.
 */
export function shiftRegions(old: Guides, text: string, from: number, toA: number, toB: number): Guides {
  const spans: number[] = [];
  // Comments ending before the edit read nothing it touched.
  let i = 0;
  while (i < old.spans.length && old.spans[i + 1] < from) {
    spans.push(old.spans[i], old.spans[i + 1]);
    i += 2;
  }
  // Up to the next old "<!--" the text held none, so none can begin before the
  // edit could have made one.
  const nextOpen = i < old.spans.length ? old.spans[i] : old.unclosed >= 0 ? old.unclosed : Infinity;
  const lastEnd = spans.length ? spans[spans.length - 1] : 0;
  let pos = Math.min(nextOpen, Math.max(lastEnd, from - OPEN.length + 1));
  const shift = toB - toA;
  for (;;) {
    if (pos >= toB) {
      // From here the text is the old text moved by `shift`: where the old scan was
      // outside a comment at the same place, the rest is the old scan moved along.
      const next = outsideOld(old, pos - shift);
      if (next === null) return scanFrom(text, pos, spans);
      for (let j = next; j < old.spans.length; j++) spans.push(old.spans[j] + shift);
      return { spans, unclosed: old.unclosed >= 0 ? old.unclosed + shift : -1 };
    }
    // A "<!--" that begins before the edit's end, found without reading past it.
    const local = text.slice(pos, Math.min(text.length, toB + OPEN.length - 1)).indexOf(OPEN);
    if (local < 0) {
      pos = toB;
      continue;
    }
    const end = endOf(text, pos + local);
    if (end < 0) return { spans, unclosed: pos + local };
    spans.push(pos + local, end);
    pos = end;
  }
}

/** Whether a comment reaches into the stretch from..to or touches it. */
export function touchesRegion(guides: Guides, from: number, to: number): boolean {
  const { spans } = guides;
  // The first comment that ends at or after `from`.
  let low = 0;
  let high = spans.length / 2;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (spans[mid * 2 + 1] < from) low = mid + 1;
    else high = mid;
  }
  return low < spans.length / 2 && spans[low * 2] <= to;
}
