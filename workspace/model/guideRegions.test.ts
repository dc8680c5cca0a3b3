import { describe, expect, it } from 'vitest';
import { guideRegions, shiftRegions } from './guideRegions';

describe('guide comments carried across edits', () => {
  it('match a fresh scan after every random edit, however comments open, close or overlap', () => {
    const pieces = ['word ', '\n', '<!--', '-->', '<!-->', '<!--->', '-', '!', '<', '>', ' ', 'x'];
    let seed = 11;
    const random = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648) % n);
    let text = Array.from({ length: 400 }, () => pieces[random(pieces.length)]).join('');
    let guides = guideRegions(text);
    for (let step = 0; step < 3000; step++) {
      const from = random(text.length + 1);
      const toA = Math.min(text.length, from + random(6));
      const inserted = random(3) ? pieces[random(pieces.length)] : '';
      const next = text.slice(0, from) + inserted + text.slice(toA);
      guides = shiftRegions(guides, next, from, toA, from + inserted.length);
      expect(guides, `step ${step}`).toEqual(guideRegions(next));
      text = next;
    }
  });

  it.each([
    ['closing an unclosed comment far above', '<!-- open\n' + 'words '.repeat(50), '-->'],
    ['opening a comment that an old close now ends', 'words '.repeat(50) + ' --> tail', '<!--'],
    ['joining a comment across the edit', 'a <!- b --> c', '-'],
  ])('%s', (_name, text, typed) => {
    const at = typed === '-' ? 4 : typed === '<!--' ? 0 : text.length;
    const next = text.slice(0, at) + typed + text.slice(at);
    expect(shiftRegions(guideRegions(text), next, at, at, at + typed.length)).toEqual(guideRegions(next));
  });
});
