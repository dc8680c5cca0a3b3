// Where formulas stand in a text. The inline rule keeps prices ("$5 and $10") and
// dollar signs with spaces inside from being read as TeX.

export const INLINE_MATH = /(?<![\\$])\$(?!\s)([^$\n]+?)(?<!\s)\$(?!\d)/g;
/** One whole line in the editor; exports accept the multi-line form below. */
export const DISPLAY_MATH_LINE = /^\s*\$\$(.+)\$\$\s*$/;
export const DISPLAY_MATH_SPAN = /\$\$([\s\S]+?)\$\$/g;

export interface FormulaMatch {
  from: number;
  to: number;
  tex: string;
}

export function inlineFormulas(text: string): FormulaMatch[] {
  const found: FormulaMatch[] = [];
  for (const m of text.matchAll(INLINE_MATH)) found.push({ from: m.index, to: m.index + m[0].length, tex: m[1] });
  return found;
}

/** The TeX of a line that is one display formula, or null. */
export function displayFormulaLine(line: string): string | null {
  const m = DISPLAY_MATH_LINE.exec(line);
  return m ? m[1].trim() : null;
}
