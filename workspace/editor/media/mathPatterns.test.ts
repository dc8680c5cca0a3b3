import { describe, expect, it } from 'vitest';
import { DISPLAY_MATH_SPAN, displayFormulaLine, inlineFormulas } from './mathPatterns';

describe('inline formulas', () => {
  it.each([
    ['Euler: $e^{i\\pi}+1=0$.', ['e^{i\\pi}+1=0']],
    ['It cost $5 and then $10 more.', []],
    ['A $ spaced $ pair.', []],
    ['Escaped \\$x$ stays.', []],
    ['$$x$$ is not inline', []],
    ['Two: $a$ and $b_1$', ['a', 'b_1']],
    ['Ends before a digit $x$1 not', []],
    ['No line break $a\nb$', []],
  ])('%s', (text, texs) => {
    expect(inlineFormulas(text).map((m) => m.tex)).toEqual(texs);
  });

  it('reports the span of each formula', () => {
    expect(inlineFormulas('so $x$ is')).toEqual([{ from: 3, to: 6, tex: 'x' }]);
  });
});

describe('display formulas', () => {
  it.each([
    ['$$ E = mc^2 $$', 'E = mc^2'],
    ['   $$x$$  ', 'x'],
    ['$$a$$ words between $$b$$', 'a$$ words between $$b'],
    ['text $$x$$', null],
    ['$$$$', null],
  ])('editor line %j', (line, tex) => {
    expect(displayFormulaLine(line)).toBe(tex);
  });

  it('may span lines in exports', () => {
    const found = [...'$$\na + b\n$$ and $$c$$'.matchAll(DISPLAY_MATH_SPAN)].map((m) => m[1].trim());
    expect(found).toEqual(['a + b', 'c']);
  });
});
