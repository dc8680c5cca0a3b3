// @vitest-environment jsdom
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
    expect(hostile.fill(hostile.text)).toBe('$&lt;img src=x onerror=alert(1)&gt;$ &amp; $$a&lt;b$$');
  });

  it.each([
    // A quotation mark in the source must not close the attribute it landed in.
    ['<video title="$" onerror="alert(1)" x="$"></video>', '<video title="$&quot; onerror=&quot;alert(1)&quot; x=&quot;$"></video>'],
    // An address that held a formula is dropped, whatever it would have become.
    ['<a href="$javascript:alert(1)$" title="$a$">l</a>', '<a title="$a$">l</a>'],
    // In a style sheet the source would be written out unescaped and could close it.
    ['<style>$</style><img src=x onerror=alert(1)>$</style>', '<style></style>'],
  ])('fills a formula only where text was: %s', async (markdown, html) => {
    const { text, fill } = await prepareRichText(markdown, fakeRender);
    expect(text).toContain('@@TWMATH0@@');
    expect(fill(text)).toBe(html);
  });

  it('keeps the source of a formula nested too deeply for the typesetter, without trying it', async () => {
    const deep = `${'{'.repeat(20000)}x${'}'.repeat(20000)}`;
    let asked = 0;
    const counting = async (tex: string, display: boolean, mathmlOnly: boolean) => (asked++, fakeRender(tex, display, mathmlOnly));
    const { text, fill } = await prepareRichText(`$${deep}$ and $${'{'.repeat(40)}y${'}'.repeat(40)}$`, counting);
    expect(asked).toBe(1);
    expect(fill(text)).toBe(`$${deep}$ and <m d="false" o="true">${'{'.repeat(40)}y${'}'.repeat(40)}</m>`);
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
