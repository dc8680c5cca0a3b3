import { describe, expect, it } from 'vitest';
import { countText, countWord } from './plurals';

describe('counts with words', () => {
  it.each([
    ['en', 'chapters', 1, '1 chapter'],
    ['en', 'chapters', 2, '2 chapters'],
    ['en', 'words', 0, '0 words'],
    ['tr', 'words', 1, '1 kelime'],
    ['ru', 'words', 1, '1 слово'],
    ['ru', 'chapters', 3, '3 главы'],
    ['ru', 'words', 5, '5 слов'],
    ['ru', 'words', 21, '21 слово'],
    ['de', 'words', 1, '1 Wort'],
    ['fr', 'words', 1_000_000, '1 000 000 de mots'],
  ] as const)('%s: %s × %i reads %j', (lang, key, count, text) => {
    expect(countText(lang, key, count).replace(/\u202f|\u00a0/g, ' ')).toBe(text);
  });
});

it.each([
  [0, 'فصل'],
  [2, 'فصلان'],
  [5, 'فصول'],
  [11, 'فصلًا'],
  [100, 'فصل'],
])('Arabic names %i chapters %s', (count, word) => expect(countWord('ar', 'chapters', count)).toBe(word));
