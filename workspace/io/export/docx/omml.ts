// KaTeX's MathML turned into Word's own equation markup, so a formula stays an
// editable equation in the word processor. Only presentation elements that our
// formulas produce are mapped; anything else is written as its plain text.
import { escapeXml } from '../xmlText';

const MATHML = 'http://www.w3.org/1998/Math/MathML';

/** Large operators written with limits in Word's n-ary form. */
const NARY = new Set(['∑', '∏', '∐', '∫', '∬', '∭', '∮', '∯', '∰', '⋃', '⋂', '⋁', '⋀', '⨁', '⨂', '⨀', '⨄', '⨆']);

const run = (text: string, style?: 'p' | 'b' | 'normal') => {
  if (text === '') return '';
  const properties = style === 'normal' ? '<m:rPr><m:nor/></m:rPr>' : style ? `<m:rPr><m:sty m:val="${style}"/></m:rPr>` : '';
  return `<m:r>${properties}<m:t xml:space="preserve">${escapeXml(text)}</m:t></m:r>`;
};

const wrap = (tag: string, inner: string) => (inner ? `<m:${tag}>${inner}</m:${tag}>` : `<m:${tag}/>`);

const kids = (element: Element) => Array.from(element.children);

/** Text of a token element with its whitespace as MathML reads it: trimmed and collapsed. */
const tokenText = (element: Element) => (element.textContent ?? '').replace(/\s+/g, ' ').trim();

function naryOperator(element: Element | undefined): string | null {
  if (!element) return null;
  const inner = element.localName === 'mrow' && element.children.length === 1 ? element.children[0] : element;
  if (inner.localName !== 'mo') return null;
  const text = tokenText(inner);
  return NARY.has(text) ? text : null;
}

function nary(operator: string, sub: Element | undefined, sup: Element | undefined, operand: string, underOver: boolean): string {
  const properties =
    `<m:chr m:val="${escapeXml(operator)}"/>` +
    `<m:limLoc m:val="${underOver ? 'undOvr' : 'subSup'}"/>` +
    (sub ? '' : '<m:subHide m:val="1"/>') +
    (sup ? '' : '<m:supHide m:val="1"/>');
  return `<m:nary><m:naryPr>${properties}</m:naryPr>${wrap('sub', sub ? convert(sub) : '')}${wrap('sup', sup ? convert(sup) : '')}${wrap('e', operand)}</m:nary>`;
}

/** The n-ary form of a scripted large operator, or null when the element is something else. */
function asNary(element: Element, operand: string): string | null {
  const [base, first, second] = kids(element);
  const operator = naryOperator(base);
  if (!operator) return null;
  switch (element.localName) {
    case 'msubsup':
      return nary(operator, first, second, operand, false);
    case 'munderover':
      return nary(operator, first, second, operand, true);
    case 'msub':
      return nary(operator, first, undefined, operand, false);
    case 'munder':
      return nary(operator, first, undefined, operand, true);
    case 'msup':
      return nary(operator, undefined, first, operand, false);
    case 'mover':
      return nary(operator, undefined, first, operand, true);
    default:
      return null;
  }
}

/** A row: a scripted large operator takes the rest of the row as what it applies to. */
function convertRow(children: Element[]): string {
  let out = '';
  for (const [index, child] of children.entries()) {
    if (['msubsup', 'munderover', 'msub', 'munder', 'msup', 'mover'].includes(child.localName) && naryOperator(child.children[0])) {
      return out + asNary(child, convertRow(children.slice(index + 1)))!;
    }
    out += convert(child);
  }
  return out;
}

function token(element: Element): string {
  const text = tokenText(element);
  const variant = element.getAttribute('mathvariant');
  // Text inside a formula keeps its spaces (" if ").
  if (element.localName === 'mtext') return run(element.textContent ?? '', 'normal');
  if (element.localName === 'mi') {
    if (variant === 'bold') return run(text, 'b');
    // Names of functions ("sin", "lim") and upright letters are set upright.
    if (variant === 'normal' || [...text].length > 1) return run(text, 'p');
    return run(text);
  }
  return run(text, element.localName === 'mo' || element.localName === 'mn' ? undefined : 'p');
}

function convert(element: Element): string {
  const children = kids(element);
  const [a, b, c] = children;
  switch (element.localName) {
    case 'math':
    case 'semantics':
    case 'mrow':
    case 'mstyle':
    case 'mpadded':
    case 'mtd':
      return convertRow(children);
    case 'annotation':
    case 'annotation-xml':
    case 'mphantom':
    case 'mspace':
      return '';
    case 'mi':
    case 'mn':
    case 'mo':
    case 'mtext':
    case 'ms':
      return token(element);
    case 'mfrac': {
      const noBar = /^0(?:\.0*)?[a-z]*$/.test(element.getAttribute('linethickness') ?? '');
      return `<m:f>${noBar ? '<m:fPr><m:type m:val="noBar"/></m:fPr>' : ''}${wrap('num', a ? convert(a) : '')}${wrap('den', b ? convert(b) : '')}</m:f>`;
    }
    case 'msqrt':
      return `<m:rad><m:radPr><m:degHide m:val="1"/></m:radPr><m:deg/>${wrap('e', convertRow(children))}</m:rad>`;
    case 'mroot':
      return `<m:rad>${wrap('deg', b ? convert(b) : '')}${wrap('e', a ? convert(a) : '')}</m:rad>`;
    case 'msup':
      return `<m:sSup>${wrap('e', a ? convert(a) : '')}${wrap('sup', b ? convert(b) : '')}</m:sSup>`;
    case 'msub':
      return `<m:sSub>${wrap('e', a ? convert(a) : '')}${wrap('sub', b ? convert(b) : '')}</m:sSub>`;
    case 'msubsup':
      return `<m:sSubSup>${wrap('e', a ? convert(a) : '')}${wrap('sub', b ? convert(b) : '')}${wrap('sup', c ? convert(c) : '')}</m:sSubSup>`;
    case 'mover':
      if (element.getAttribute('accent') === 'true' && b?.localName === 'mo') {
        const mark = tokenText(b);
        // A bar over several letters is Word's bar, not an accent.
        if (mark === '‾' || mark === '¯') return `<m:bar><m:barPr><m:pos m:val="top"/></m:barPr>${wrap('e', a ? convert(a) : '')}</m:bar>`;
        return `<m:acc><m:accPr><m:chr m:val="${escapeXml(mark)}"/></m:accPr>${wrap('e', a ? convert(a) : '')}</m:acc>`;
      }
      return `<m:limUpp>${wrap('e', a ? convert(a) : '')}${wrap('lim', b ? convert(b) : '')}</m:limUpp>`;
    case 'munder':
      return `<m:limLow>${wrap('e', a ? convert(a) : '')}${wrap('lim', b ? convert(b) : '')}</m:limLow>`;
    case 'munderover':
      return `<m:limUpp><m:e><m:limLow>${wrap('e', a ? convert(a) : '')}${wrap('lim', b ? convert(b) : '')}</m:limLow></m:e>${wrap('lim', c ? convert(c) : '')}</m:limUpp>`;
    case 'mtable':
      return `<m:m>${children
        .filter((row) => row.localName === 'mtr' || row.localName === 'mlabeledtr')
        .map((row) => `<m:mr>${kids(row).map((cell) => wrap('e', convert(cell))).join('') || '<m:e/>'}</m:mr>`)
        .join('')}</m:m>`;
    case 'menclose':
      return `<m:borderBox>${wrap('e', convertRow(children))}</m:borderBox>`;
    default:
      return run(tokenText(element), 'p');
  }
}

export class UnconvertibleFormula extends Error {}

/**
 * Word's equation markup for one formula, from the MathML text KaTeX wrote.
 * Throws when the text holds no formula or KaTeX marked an error in it.
 */
export function mathmlToOmml(mathml: string, display: boolean): string {
  const start = mathml.indexOf('<math');
  const end = mathml.lastIndexOf('</math>');
  if (start < 0 || end < 0) throw new UnconvertibleFormula('no formula');
  const doc = new DOMParser().parseFromString(mathml.slice(start, end + 7), 'application/xml');
  const root = doc.documentElement;
  if (root.localName !== 'math' || root.namespaceURI !== MATHML || doc.getElementsByTagName('parsererror').length > 0) {
    throw new UnconvertibleFormula('unreadable formula');
  }
  if (root.getElementsByTagNameNS(MATHML, 'merror').length > 0) throw new UnconvertibleFormula('formula with an error');
  const equation = `<m:oMath>${convert(root)}</m:oMath>`;
  return display ? `<m:oMathPara>${equation}</m:oMathPara>` : equation;
}
