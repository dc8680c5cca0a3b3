// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { renderSection } from './renderSection';

describe('rendering a section to HTML', () => {
  it.each([
    ['a part title keeps its emphasis', '# The *long* road', '<h1>The <em>long</em> road</h1>'],
    ['a single line break is soft', 'one\ntwo', '<p>one\ntwo</p>'],
    ['headings get no ids', '## Two', '<h2>Two</h2>'],
    ['strikethrough takes exactly two tildes', '~~gone~~ ~kept~', '<p><del>gone</del> ~kept~</p>'],
    ['bare addresses become links', 'see www.example.org', '<p>see <a href="http://www.example.org">www.example.org</a></p>'],
    ['a script does not survive', 'a<script>alert(1)</script>b', '<p>ab</p>'],
    ['event handlers and script addresses go', '<a href="javascript:alert(1)" onclick="x()">l</a>', '<p><a>l</a></p>'],
    ['frames go', '<iframe src="https://example.org"></iframe>', ''],
    [
      'a raw video with controls stays',
      '<video controls src="https://x.org/v.mp4"></video>',
      '<p><video controls="" src="https://x.org/v.mp4"></video></p>',
    ],
    ['a video image becomes a player', '![c](https://x.org/a.webm)', '<p><video controls="" src="https://x.org/a.webm"></video></p>'],
    ['a video-service image becomes a link', '![talk](https://vimeo.com/42)', '<p><a href="https://vimeo.com/42">talk</a></p>'],
    ['a picture keeps its address', '![pic](https://x.org/p.png)', '<p><img src="https://x.org/p.png" alt="pic"></p>'],
  ])('%s', async (_name, markdown, html) => {
    expect((await renderSection(markdown)).trim()).toBe(html);
  });

  it('renders tables and task items as disabled tick boxes', async () => {
    const html = await renderSection('| a | b |\n|---|---|\n| 1 | 2 |\n\n- [ ] open\n- [x] done\n');
    expect(html).toContain('<table>');
    expect(html).toContain('<td>1</td>');
    expect(html).toMatch(/<input (?=[^>]*type="checkbox")(?=[^>]*disabled="")[^>]*> open/);
    expect(html).toMatch(/<input (?=[^>]*checked="")[^>]*> done/);
  });

  it('ends a section with its footnotes, linked both ways under ids no other section uses', async () => {
    const one = await renderSection('Said.[^a]\n\n[^a]: The *note*.');
    const two = await renderSection('Other.[^a]\n\n[^a]: Another.');
    const ids = (html: string) => [...html.matchAll(/id="([^"]+)"/g)].map((m) => m[1]).filter((id) => id !== 'footnote-label');
    expect(one).toMatch(/<p>Said\.<sup><a href="#(n\w+-fn-a)" id="(n\w+-fnref-a)"[^>]*>1<\/a><\/sup><\/p>/);
    expect(one).toMatch(/<div[^>]*class="footnotes"><hr id="footnote-label">\s*<ol>\s*<li id="n\w+-fn-a">\s*<p>The <em>note<\/em>\. <a href="#n\w+-fnref-a"/);
    expect(ids(one).some((id) => ids(two).includes(id))).toBe(false);
    expect(one).not.toContain('<section');
    expect(one.trim().endsWith('</div>')).toBe(true);
  });

  it('fills formulas in after sanitizing, as MathML', async () => {
    const html = await renderSection('Energy $E=mc^2$ and\n\n$$\n\\frac{a}{b}\n$$');
    expect(html).toMatch(/<p>Energy <span class="katex"><math xmlns="http:\/\/www.w3.org\/1998\/Math\/MathML">/);
    expect(html).toContain('display="block"');
    expect(html).not.toContain('@@TWMATH');
  });
});
