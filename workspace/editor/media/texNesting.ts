// How deeply a formula nests groups. The typesetter recurses once per level, so
// a few thousand nested braces exhaust its stack; no formula a writer means
// comes near the limit.

/** Groups, \left…\right pairs and environments inside one another. */
export const MAX_TEX_NESTING = 40;

const OPENS = /\\left(?![a-zA-Z])|\\begin(?![a-zA-Z])|\\[{}]|[{}]|\\right(?![a-zA-Z])|\\end(?![a-zA-Z])/g;

export function texTooDeep(tex: string, limit = MAX_TEX_NESTING): boolean {
  let depth = 0;
  for (const [token] of tex.matchAll(OPENS)) {
    if (token === '\\{' || token === '\\}') continue;
    if (token === '{' || token === '\\left' || token === '\\begin') depth += 1;
    else depth = Math.max(0, depth - 1);
    if (depth > limit) return true;
  }
  return false;
}
