import { describe, expect, it } from 'vitest';
import { highlightTree, tagHighlighter, tags } from '@lezer/highlight';
import { markdownSupport } from './markdownSupport';
import { blocksAround, iterateAround } from './blocksAround';
import { LanguageSupport } from '@codemirror/language';

const highlighter = tagHighlighter([
  { tag: tags.strong, class: 'strong' },
  { tag: tags.emphasis, class: 'em' },
  { tag: tags.link, class: 'link' },
  { tag: tags.comment, class: 'guide' },
  { tag: tags.monospace, class: 'code' },
  { tag: tags.heading, class: 'heading' },
]);

function spans(tree: Parameters<typeof highlightTree>[0], from: number, to: number, base = 0) {
  const out: string[] = [];
  highlightTree(tree, highlighter, (a, b, style) => out.push(`${a + base}-${b + base}:${style}`), from - base, to - base);
  return out;
}

describe('highlighting found by position', () => {
  it('gives the same styles as highlighting the whole tree, for any stretch of a long chapter', () => {
    const blocks = ['# Part', 'A **strong** and *soft* line with `code`.', '<!-- a guide -->', '- an item\n- [x] done', '> quoted [link](https://example.org)', 'plain words only'];
    const text = Array.from({ length: 1200 }, (_, i) => blocks[i % blocks.length] + ` ${i}`).join('\n\n');
    const language = (markdownSupport()[0] as LanguageSupport).language;
    const tree = language.parser.parse(text);
    expect(spans(tree, 0, text.length).length).toBe(1200);
    let seed = 3;
    const random = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n);
    for (let i = 0; i < 60; i++) {
      const from = random(text.length);
      const to = Math.min(text.length, from + random(3000));
      const part = blocksAround(tree, from, to);
      expect(spans(part.tree, from, to, part.base)).toEqual(spans(tree, from, to));
    }
  });
});

describe('walking the tree near a stretch', () => {
  it('visits the same nodes as walking the whole tree, for any stretch, touching ones included', () => {
    const blocks = ['## Part', 'words ![a picture](p.png) and $x^2$', '- [ ] to do\n- done', '> a **quote**', '---', 'plain'];
    const text = Array.from({ length: 900 }, (_, i) => blocks[i % blocks.length] + ` ${i}`).join('\n\n');
    const tree = (markdownSupport()[0] as LanguageSupport).language.parser.parse(text);
    const whole = (from: number, to: number) => {
      const out: string[] = [];
      tree.iterate({ from, to, enter: (n) => void out.push(`${n.name}@${n.from}-${n.to}`) });
      return out.filter((s) => !s.startsWith('Document'));
    };
    const near = (from: number, to: number) => {
      const out: string[] = [];
      iterateAround(tree, from, to, (n, a, b) => void out.push(`${n.name}@${a}-${b}`));
      return out.filter((s) => !s.startsWith('Document'));
    };
    const ends = [...text.matchAll(/\n\n/g)].map((m) => m.index!);
    const cases: [number, number][] = [[0, 0], [0, 50], [text.length, text.length], [ends[400], ends[400]], [ends[400] + 2, ends[401]], [ends[10], ends[20] + 2]];
    for (let i = 0; i < 40; i++) cases.push([(i * 7919) % text.length, Math.min(text.length, ((i * 7919) % text.length) + i * 37)]);
    for (const [from, to] of cases) expect(near(from, to), `${from}-${to}`).toEqual(whole(from, to));
  });
});
