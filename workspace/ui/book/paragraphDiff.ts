// Two texts side by side, paragraph by paragraph: what both hold once, and
// each stretch that differs as the two sides of one row.

export type ParagraphRow = { kind: 'same'; text: string } | { kind: 'changed'; mine: string[]; theirs: string[] };

/** Above this many paragraph pairs to weigh, the middle that differs is shown as one changed row. */
const MAX_PAIRS = 250_000;

export function paragraphsOf(text: string): string[] {
  return text
    .split(/\n[ \t]*\n/)
    .map((p) => p.replace(/^\n+|\n+$/g, ''))
    .filter((p) => p.trim() !== '');
}

/** Longest run of shared paragraphs, as pairs of indices, found by dynamic programming. */
function shared(a: string[], b: string[]): [number, number][] {
  const n = a.length;
  const m = b.length;
  const table = new Uint32Array((n + 1) * (m + 1));
  const at = (i: number, j: number) => i * (m + 1) + j;
  for (let i = n - 1; i >= 0; i--)
    for (let j = m - 1; j >= 0; j--)
      table[at(i, j)] = a[i] === b[j] ? table[at(i + 1, j + 1)] + 1 : Math.max(table[at(i + 1, j)], table[at(i, j + 1)]);
  const pairs: [number, number][] = [];
  let i = 0;
  let j = 0;
  while (i < n && j < m) {
    if (a[i] === b[j]) pairs.push([i++, j++]);
    else if (table[at(i + 1, j)] >= table[at(i, j + 1)]) i++;
    else j++;
  }
  return pairs;
}

export function compareParagraphs(mineText: string, theirsText: string): ParagraphRow[] {
  const mine = paragraphsOf(mineText);
  const theirs = paragraphsOf(theirsText);
  let head = 0;
  while (head < mine.length && head < theirs.length && mine[head] === theirs[head]) head++;
  let tail = 0;
  while (tail < mine.length - head && tail < theirs.length - head && mine[mine.length - 1 - tail] === theirs[theirs.length - 1 - tail]) tail++;
  const a = mine.slice(head, mine.length - tail);
  const b = theirs.slice(head, theirs.length - tail);
  const pairs = a.length * b.length > MAX_PAIRS ? [] : shared(a, b);

  const rows: ParagraphRow[] = mine.slice(0, head).map((text) => ({ kind: 'same', text }));
  let i = 0;
  let j = 0;
  const changed = (toI: number, toJ: number) => {
    if (toI > i || toJ > j) rows.push({ kind: 'changed', mine: a.slice(i, toI), theirs: b.slice(j, toJ) });
  };
  for (const [pi, pj] of pairs) {
    changed(pi, pj);
    rows.push({ kind: 'same', text: a[pi] });
    i = pi + 1;
    j = pj + 1;
  }
  changed(a.length, b.length);
  for (const text of mine.slice(mine.length - tail)) rows.push({ kind: 'same', text });
  return rows;
}
