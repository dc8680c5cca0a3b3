import { describe, expect, it } from 'vitest';
import { compareParagraphs } from './paragraphDiff';

describe('paragraph comparison', () => {
  it('shows shared paragraphs once and each differing stretch side by side', () => {
    const mine = '# One\n\nShe opened the door. At once.\n\nThe hall was dark.\n\nMine alone.';
    const theirs = '# One\n\nShe opened the door. Slowly.\n\nThe hall was dark.\n\nA new ending.\n\nAnother.';
    expect(compareParagraphs(mine, theirs)).toEqual([
      { kind: 'same', text: '# One' },
      { kind: 'changed', mine: ['She opened the door. At once.'], theirs: ['She opened the door. Slowly.'] },
      { kind: 'same', text: 'The hall was dark.' },
      { kind: 'changed', mine: ['Mine alone.'], theirs: ['A new ending.', 'Another.'] },
    ]);
  });

  it('finds shared paragraphs in the middle, and gives a huge rewrite as one row without stalling', () => {
    expect(compareParagraphs('a\n\nx\n\nb', 'y\n\nx\n\nz').map((r) => r.kind)).toEqual(['changed', 'same', 'changed']);
    const many = (tag: string) => Array.from({ length: 3000 }, (_, n) => `${tag} ${n}`).join('\n\n');
    const rows = compareParagraphs(many('m'), many('t'));
    expect(rows).toHaveLength(1);
    expect(rows[0]).toMatchObject({ kind: 'changed' });
  });
});
