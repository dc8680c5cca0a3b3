// Formulas of a section held back before the Markdown is read: each stands in
// the text as a private-use mark with its number, and is written as a Word
// equation, or, when it cannot be converted, as its source in a monospaced run.
import { DISPLAY_MATH_SPAN, INLINE_MATH } from '../../../editor/media/mathPatterns';
import { renderMath } from '../../../editor/media/mathRenderer';
import { texTooDeep } from '../../../editor/media/texNesting';
import { mathmlToOmml } from './omml';

export interface Formula {
  /** The formula as typed, dollar signs included. */
  source: string;
  display: boolean;
  /** Word's equation markup, or undefined when the formula falls back to its source. */
  omml?: string;
}

export const MARK_OPEN = '\ue000';
export const MARK_CLOSE = '\ue001';
/** A held formula in the text; the writer's own private-use marks are removed first. */
export const FORMULA_MARK = /\ue000(\d+)\ue001/g;

export type Typeset = (tex: string, display: boolean) => Promise<string | null>;

const mathml: Typeset = (tex, display) => renderMath(tex, display, true);

/** Typesets each distinct formula once per export: a book repeats its formulas. */
export class FormulaTable {
  readonly formulas: Formula[] = [];
  private readonly cache = new Map<string, Promise<string | undefined>>();

  constructor(private readonly typeset: Typeset = mathml) {}

  private convert(tex: string, display: boolean): Promise<string | undefined> {
    const key = `${display ? 'D' : 'I'}${tex}`;
    let known = this.cache.get(key);
    if (!known) {
      known = (async () => {
        // Too deep a formula would exhaust the typesetter's stack: it keeps its source.
        if (texTooDeep(tex)) return undefined;
        const markup = await this.typeset(tex, display);
        if (!markup) return undefined;
        try {
          return mathmlToOmml(markup, display);
        } catch {
          return undefined;
        }
      })();
      this.cache.set(key, known);
    }
    return known;
  }

  /** The text with every formula replaced by its mark; display formulas first, as the other exports take them. */
  async hold(markdown: string): Promise<string> {
    let text = markdown.replace(/[\ue000\ue001]/g, '');
    if (!text.includes('$')) return text;
    const pending: Promise<void>[] = [];
    const mark = (source: string, tex: string, display: boolean) => {
      const formula: Formula = { source, display };
      const index = this.formulas.push(formula) - 1;
      pending.push(this.convert(tex, display).then((omml) => void (formula.omml = omml)));
      return `${MARK_OPEN}${index}${MARK_CLOSE}`;
    };
    text = text.replace(DISPLAY_MATH_SPAN, (source, tex: string) => mark(source, tex.trim(), true));
    text = text.replace(INLINE_MATH, (source, tex: string) => mark(source, tex, false));
    await Promise.all(pending);
    return text;
  }

  get(index: number): Formula | undefined {
    return this.formulas[index];
  }
}

/** The formulas' source back in place of their marks: for code, addresses and other literal text. */
export function withSources(text: string, table: FormulaTable): string {
  return text.includes(MARK_OPEN) ? text.replace(FORMULA_MARK, (_, index: string) => table.get(Number(index))?.source ?? '') : text;
}
