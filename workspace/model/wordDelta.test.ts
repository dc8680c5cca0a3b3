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
];

describe('wordDelta', () => {
  it.each(cases)('%j → %j equals the difference of full counts', (a, b) => {
    expect(wordDelta(a, b)).toBe(wordCount(b) - wordCount(a));
  });

  it('agrees with full counts over random edits of a long text with guides', () => {
    const pieces = ['word', ' ', '\n', '<!--', '-->', 'x', '  ', '#', '\u3000', 'é', '\u0085', '\ufeff'];
    let seed = 7;
    const random = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n);
    let text = Array.from({ length: 3000 }, () => pieces[random(pieces.length)]).join('');
    for (let step = 0; step < 400; step++) {
      const at = random(text.length + 1);
      const cut = random(4);
      const next = text.slice(0, at) + (random(3) ? pieces[random(pieces.length)] : '') + text.slice(Math.min(text.length, at + cut));
      expect(wordDelta(text, next)).toBe(wordCount(next) - wordCount(text));
      text = next;
    }
  });
});
