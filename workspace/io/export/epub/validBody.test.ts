// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { renderSection } from '../renderSection';
import { parseHtmlBody } from '../xhtml';
import { collectAnchors, emptyAnchors, encodeAddress, resolveLinks } from './bookLinks';
import { containMedia } from './containedMedia';
import { makeValidBody, MAX_BODY_DEPTH } from './validBody';

async function valid(markdown: string): Promise<HTMLElement> {
  const body = parseHtmlBody(await renderSection(markdown));
  makeValidBody(body);
  return body;
}

function depth(element: Element): number {
  let deepest = 0;
  for (const child of Array.from(element.children)) deepest = Math.max(deepest, depth(child));
  return deepest + 1;
}

describe('chapter bodies an e-book reader accepts', () => {
  it.each([
    ['column alignment becomes a style', '| a | b | c |\n|:-|:-:|--:|\n| 1 | 2 | 3 |', '<td style="text-align:center">2</td>'],
    ['a centred block', '<center>c</center>', '<div style="text-align:center">c</div>'],
    ['font, big, tt and strike', '<font color="red">f</font><big>b</big><tt>t</tt><strike>s</strike>', '<span>f</span><span style="font-size:larger">b</span><span style="font-family:monospace">t</span><s>s</s>'],
    ['a paragraph straight inside a list', '<ul><p>para</p><li>item</li></ul>', '<ul><li><p>para</p></li><li>item</li></ul>'],
    ['a style sheet in the body', '<style>p{color:red}</style>text', 'text'],
    ['a second element of the same id', '<p id="a">1</p><p id="a">2</p>', '<p id="a">1</p><p>2</p>'],
    ['old table attributes', '<table border="2" cellpadding="1"><tr><td valign="top" width="9">x</td></tr></table>', '<td style="vertical-align:top">x</td>'],
    ['a disclosure without its summary', '<details><p>inside</p></details>', '<div><p>inside</p></div>'],
    ['an area outside any map', '<p>a<area href="x">b</p>', '<p>ab</p>'],
    ['a slot', '<slot name="s">kept</slot>', '<span>kept</span>'],
    ['addresses in a style', '<p style="color:red;background:url(https://evil.example/x.png);b\\ackground:u\\rl(//e)">s</p>', '<p style="color:red">s</p>'],
  ])('%s', async (_name, markdown, html) => {
    expect((await valid(markdown)).innerHTML.replace(/\n/g, '')).toContain(html);
  });

  it('caps nesting well inside the XML parser’s limit and keeps the text', async () => {
    for (const markdown of [`${'<div>'.repeat(400)}deep${'</div>'.repeat(400)}`, `${'<ul><li>'.repeat(300)}item${'</li></ul>'.repeat(300)}`]) {
      const body = await valid(markdown);
      expect(depth(body)).toBeLessThanOrEqual(MAX_BODY_DEPTH + 1);
      expect(body.textContent).toContain(markdown.includes('deep') ? 'deep' : 'item');
      // The cut never leaves text where a list or table allows none.
      for (const list of Array.from(body.querySelectorAll('ul'))) {
        expect(Array.from(list.childNodes).every((n) => (n as Element).tagName === 'LI')).toBe(true);
      }
    }
  });
});

describe('links between chapters', () => {
  it('lead to the chapter that holds the heading, or become text', async () => {
    const first = await valid('[up](#a-heading) [twice](#a-heading-1) [gone](#missing) [file](notes.md) [web](<https://x.org/a b>) [data](data:text/plain,x)');
    const second = await valid('# A heading\n\n## A heading\n\n### Not linked');
    const anchors = emptyAnchors();
    collectAnchors(first, 's001.xhtml', anchors);
    collectAnchors(second, 's002.xhtml', anchors);
    resolveLinks(first, 's001.xhtml', anchors);
    resolveLinks(second, 's002.xhtml', anchors);
    expect(first.innerHTML).toBe(
      '<p><a href="s002.xhtml#a-heading">up</a> <a href="s002.xhtml#a-heading-1">twice</a> gone file <a href="https://x.org/a%20b">web</a> data</p>',
    );
    // Only headings something links to get an id.
    expect(second.innerHTML).toBe('<h1 id="a-heading">A heading</h1>\n<h2 id="a-heading-1">A heading</h2>\n<h3>Not linked</h3>');
  });

  it.each([
    ['https://x.org/my clip.mp4', 'https://x.org/my%20clip.mp4'],
    ['https://x.org/a%20b?q=100%', 'https://x.org/a%20b?q=100%25'],
    ['https://x.org/"quoted"', 'https://x.org/%22quoted%22'],
    ['https://x.org/ünï', 'https://x.org/%C3%BCn%C3%AF'],
  ])('percent-encodes %s', (address, encoded) => {
    expect(encodeAddress(address)).toBe(encoded);
  });
});

describe('what a reader would fetch or refuse inside drawings and formulas', () => {
  it('a drawing keeps its own and data references and loses any address on the web', async () => {
    const body = await valid(
      '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"><image href="https://evil.example/i.png"/><image xlink:href="//evil.example/j.png"/><use href="#shape"/><image href="data:image/png;base64,AA=="/></svg>',
    );
    containMedia(body);
    const html = body.innerHTML;
    expect(html).not.toContain('evil.example');
    expect(html).toContain('<image');
  });

  it('text inside a formula holds no markup, only its words', async () => {
    const body = await valid('<math xmlns="http://www.w3.org/1998/Math/MathML"><mtext><b>bold</b> words</mtext></math>');
    expect(body.innerHTML).toContain('<mtext>bold words</mtext>');
  });
});
