import { describe, expect, it } from 'vitest';
import { wordCount } from './helpers';
import { wordDelta } from './wordDelta';

const cases: [string, string][] = [
  ['one two', 'one two three'],
  ['one two', 'one  two'],
  ['one two', 'onetwo'],
  ['onetwo', 'one two'],
  ['', 'word'],
  ['word', ''],
  ['a b c', 'a x b c'],
  ['# Title\n\nText here.', '# Title\n\nText here. More'],
  ['foo<!-- c -->\n\nbar', 'foo<!-- c -->\n\nbaz qux'],
  ['foo <!-- open\n\nbar', 'foo <!-- open\n\nbar baz'],
  ['<!-- g -->\n\nwords', '<!-- g --\n\nwords'],
  ['x <!-- a --> y', 'x <!-- a -- y'],
  ['head\u00a0tail', 'head tail tail'],
  ['日本語', '日本語 です'],
  ['one\u0085two', 'one\ufefftwo'],
  ['$a + b$ and', '$a + b = c$ and'],
  ['$a + b$ and', '$a + b and'],
  ['- [x] done\n1. one', '- [x] done\n1. one two'],
  ['![a picture](x.png) here', '![a picture](x.png here'],
];

describe('wordDelta', () => {
  it.each(cases)('%j → %j equals the difference of full counts', (a, b) => {
    expect(wordDelta(a, b)).toBe(wordCount(b) - wordCount(a));
  });

  it('agrees with full counts over random edits of a long text with guides', () => {
    const pieces = ['word', ' ', '\n', '<!--', '-->', 'x', '  ', '#', '\u3000', 'é', '\u0085', '\ufeff', '$', '$$', '![', '](', ')', '1.', '- ', '[x]', '5'];
    let seed = 7;
    const random = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n);
    let text = Array.from({ length: 3000 }, () => pieces[random(pieces.length)]).join('');
    for (let step = 0; step < 400; step++) {
      const at = random(text.length + 1);
      const cut = random(4);
      const next = text.slice(0, at) + (random(3) ? pieces[random(pieces.length)] : '') + text.slice(Math.min(text.length, at + cut));
      const full = wordCount(next) - wordCount(text);
      expect(wordDelta(text, next)).toBe(full);
      // The editor's own account of where the edit fell gives the same answer.
      const inserted = next.length - text.length + Math.min(cut, text.length - at);
      expect(wordDelta(text, next, { base: text, from: at, toA: Math.min(text.length, at + cut), toB: at + inserted })).toBe(full);
      text = next;
    }
  });

  // An edit that does not belong to the text (another base, a stretch that cannot fit)
  // is ignored, and the texts are compared instead.
  it.each([
    ['another base', { base: 'one two', from: 0, toA: 0, toB: 0 }],
    ['lengths that disagree', { base: 'one two three', from: 0, toA: 1, toB: 1 }],
    ['a stretch past the end', { base: 'one two three', from: 2, toA: 40, toB: 30 }],
    ['a negative start', { base: 'one two three', from: -1, toA: 0, toB: -5 }],
  ])('%s', (_name, edit) => {
    expect(wordDelta('one two three', 'one two three four', edit)).toBe(1);
  });
});
