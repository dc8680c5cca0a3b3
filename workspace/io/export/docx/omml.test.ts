// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { renderMath } from '../../../editor/media/mathRenderer';
import { mathmlToOmml } from './omml';

/** The equation's markup with text runs shortened to their text. */
async function omml(tex: string, display = false): Promise<string> {
  const mathml = await renderMath(tex, display, true);
  return mathmlToOmml(mathml!, display)
    .replace(/<m:r>(?:<m:rPr>(.*?)<\/m:rPr>)?<m:t xml:space="preserve">(.*?)<\/m:t><\/m:r>/g, (_, style: string | undefined, text: string) =>
      style ? `[${text}:${/m:val="(\w)"/.exec(style)?.[1] ?? 'nor'}]` : `[${text}]`,
    )
    .replace(/^<m:oMath>|<\/m:oMath>$/g, '');
}

describe('formulas as Word equations', () => {
  it.each([
    ['a power', 'c^2', '<m:sSup><m:e>[c]</m:e><m:sup>[2]</m:sup></m:sSup>'],
    ['an index with a power', 'a_i^2', '<m:sSubSup><m:e>[a]</m:e><m:sub>[i]</m:sub><m:sup>[2]</m:sup></m:sSubSup>'],
    ['a fraction', '\\frac{1}{x}', '<m:f><m:num>[1]</m:num><m:den>[x]</m:den></m:f>'],
    ['a binomial, a fraction without a bar', '\\binom{n}{k}', '[(]<m:f><m:fPr><m:type m:val="noBar"/></m:fPr><m:num>[n]</m:num><m:den>[k]</m:den></m:f>[)]'],
    ['a square root', '\\sqrt{x}', '<m:rad><m:radPr><m:degHide m:val="1"/></m:radPr><m:deg/><m:e>[x]</m:e></m:rad>'],
    ['a cube root', '\\sqrt[3]{x}', '<m:rad><m:deg>[3]</m:deg><m:e>[x]</m:e></m:rad>'],
    ['an accent', '\\hat{a}', '<m:acc><m:accPr><m:chr m:val="^"/></m:accPr><m:e>[a]</m:e></m:acc>'],
    ['a bar over letters', '\\overline{ab}', '<m:bar><m:barPr><m:pos m:val="top"/></m:barPr><m:e>[a][b]</m:e></m:bar>'],
    ['a sum applying to the rest of its row', '\\sum_{k=1}^{n} k', '<m:nary><m:naryPr><m:chr m:val="∑"/><m:limLoc m:val="subSup"/></m:naryPr><m:sub>[k][=][1]</m:sub><m:sup>[n]</m:sup><m:e>[k]</m:e></m:nary>'],
    ['an integral with only a lower limit', '\\int_0 f', '<m:nary><m:naryPr><m:chr m:val="∫"/><m:limLoc m:val="subSup"/><m:supHide m:val="1"/></m:naryPr><m:sub>[0]</m:sub><m:sup/><m:e>[f]</m:e></m:nary>'],
    ['a limit, its name upright', '\\lim_{x\\to 0} x', '<m:sSub><m:e>[lim:p][⁡]</m:e><m:sub>[x][→][0]</m:sub></m:sSub>[x]'],
    ['text keeps its spaces', 'a\\text{ if }b', '[a][\u00a0if\u00a0:nor][b]'],
    ['bold letters', '\\mathbf{F}', '[F:b]'],
    ['a matrix', '\\begin{matrix}a&b\\\\c&d\\end{matrix}', '<m:m><m:mr><m:e>[a]</m:e><m:e>[b]</m:e></m:mr><m:mr><m:e>[c]</m:e><m:e>[d]</m:e></m:mr></m:m>'],
    ['escaped characters', 'a<b', '[a][&lt;][b]'],
  ])('%s', async (_name, tex, expected) => {
    expect(await omml(tex)).toBe(expected);
  });

  it('sets a display formula as an equation paragraph, its large operators with limits above and below', async () => {
    const display = await omml('\\sum_{k=1}^{n} k', true);
    expect(display).toMatch(/^<m:oMathPara><m:oMath><m:nary><m:naryPr><m:chr m:val="∑"\/><m:limLoc m:val="undOvr"\/>/);
    expect(display.endsWith('</m:oMath></m:oMathPara>')).toBe(true);
  });

  it.each([
    ['no formula at all', '<span class="katex-error">\\frac{</span>'],
    ['a formula KaTeX marked as an error', '<math xmlns="http://www.w3.org/1998/Math/MathML"><merror><mtext>x</mtext></merror></math>'],
    ['markup that is not XML', '<math xmlns="http://www.w3.org/1998/Math/MathML"><mi>x</math>'],
  ])('refuses %s, so the formula keeps its source', (_name, mathml) => {
    expect(() => mathmlToOmml(mathml, false)).toThrow();
  });
});
