// Cutting a manuscript into chapters at its top two heading levels.

const CUT = /^#{1,2}\s+\S/u;

/** Carriage returns, alone or before a line feed, become line feeds. */
export function normaliseLineEnds(text: string): string {
  return text.replace(/\r\n?/g, '\n');
}

/**
 * Chunks keep their text exactly as cut, trailing line feeds included; only
 * chunks of pure whitespace are dropped.
 */
export function splitChapters(text: string): string[] {
  const cuts: number[] = [0];
  let start = 0;
  while (start < text.length) {
    const end = text.indexOf('\n', start);
    const line = end < 0 ? text.slice(start) : text.slice(start, end);
    if (start > 0 && CUT.test(line)) cuts.push(start);
    if (end < 0) break;
    start = end + 1;
  }
  cuts.push(text.length);
  const chunks: string[] = [];
  for (let i = 0; i + 1 < cuts.length; i++) {
    const chunk = text.slice(cuts[i], cuts[i + 1]);
    if (/\S/u.test(chunk)) chunks.push(chunk);
  }
  return chunks;
}
