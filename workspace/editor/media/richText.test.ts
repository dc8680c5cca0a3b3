import { describe, expect, it } from 'vitest';
import { renderMath } from './mathRenderer';
import { prepareRichText } from './richText';

const fakeRender = async (tex: string, display: boolean, mathmlOnly: boolean) =>
  tex === 'bad' ? null : `<m d="${display}" o="${mathmlOnly}">${tex}</m>`;

describe('rich-text preparation', () => {
  it('puts display formulas first, then inline ones, and fills them back in', async () => {
    const { text, fill } = await prepareRichText('Inline $a$ then\n$$\nb\n$$\nand $c$.', fakeRender);
    expect(text).toBe('Inline @@TWMATH1@@ then\n@@TWMATH0@@\nand @@TWMATH2@@.');
    expect(fill(`<p>${text}</p>`)).toBe(
      '<p>Inline <m d="false" o="true">a</m> then\n<m d="true" o="true">b</m>\nand <m d="false" o="true">c</m>.</p>',
    );
  });

  it('keeps the source of a formula that cannot be typeset, dollars included, as text', async () => {
    const { fill, text } = await prepareRichText('x $bad$ y', fakeRender);
    expect(fill(text)).toBe('x $bad$ y');
    // Filled in after sanitizing: markup in the source must not come alive.
    const failing = async () => null;
    const hostile = await prepareRichText('$<img src=x onerror=alert(1)>$ & $$a<b$$', failing);
    expect(hostile.fill(hostile.text)).toBe('$&lt;img src=x onerror=alert(1)&gt;$ & $$a&lt;b$$');
  });

  it('fills an unknown placeholder with nothing and leaves texts without "$" alone', async () => {
    const { text, fill } = await prepareRichText('Costs nothing @@TWMATH7@@.', fakeRender);
    expect(text).toBe('Costs nothing @@TWMATH7@@.');
    expect(fill(text)).toBe('Costs nothing .');
  });

  it.each([
    ['![a]( <https://x.org/a.webm> )', '<video controls src="https://x.org/a.webm"></video>'],
    ['![clip](<https://x.org/a.mp4?q="1">)', '<video controls src="https://x.org/a.mp4?q=%221%22"></video>'],
    ['![talk](https://youtu.be/dQw4w9WgXcQ)', '[talk](https://youtu.be/dQw4w9WgXcQ)'],
    ['![](https://vimeo.com/1234)', '[https://vimeo.com/1234](https://vimeo.com/1234)'],
    ['![pic](https://x.org/p.jpg)', '![pic](https://x.org/p.jpg)'],
    ['![titled](https://x.org/a.mp4 "title")', '![titled](https://x.org/a.mp4 "title")'],
  ])('rewrites video images: %s', async (input, output) => {
    expect((await prepareRichText(input, fakeRender)).text).toBe(output);
  });

  it('typesets with KaTeX as MathML alone for exports', async () => {
    const { text, fill } = await prepareRichText('$$\\frac{1}{2}$$');
    const html = fill(text);
    expect(html).toContain('<math');
    expect(html).toContain('display="block"');
    expect(html).not.toContain('katex-html');
  });

  it('shows faults in the TeX in place instead of failing', async () => {
    const markup = await renderMath('\\frac{1}', false, false);
    expect(markup).toContain('katex-error');
  });
});
