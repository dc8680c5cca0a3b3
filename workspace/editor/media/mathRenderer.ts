// Typesetting TeX with KaTeX, fetched with its stylesheet and fonts on the first call.
import type katexModule from 'katex';

type Katex = typeof katexModule;

let loading: Promise<Katex | null> | null = null;

function loadKatex(): Promise<Katex | null> {
  if (!loading) {
    loading = (async () => {
      const [{ default: katex }] = await Promise.all([
        import('katex'),
        typeof document === 'undefined' ? null : import('katex/dist/katex.min.css'),
      ]);
      return katex;
    })().catch(() => {
      // A later call may try again (after a reconnect, say).
      loading = null;
      return null;
    });
  }
  return loading;
}

/**
 * The typeset markup of a formula, or null when it cannot be typeset. Faults in the
 * TeX are drawn in place by KaTeX rather than raised. The editor asks for HTML with
 * MathML; exports ask for MathML alone, which needs no stylesheet.
 */
export async function renderMath(tex: string, display: boolean, mathmlOnly: boolean): Promise<string | null> {
  const katex = await loadKatex();
  if (!katex) return null;
  try {
    return katex.renderToString(tex, {
      displayMode: display,
      throwOnError: false,
      output: mathmlOnly ? 'mathml' : 'htmlAndMathml',
    });
  } catch {
    return null;
  }
}
