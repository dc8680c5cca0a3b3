import { beforeAll, describe, expect, it } from 'vitest';
import { UI_LANGUAGES } from './languages';
import { chapterHeading, outputWords } from './outputWords';
import { loadCatalogue, translate } from './translate';

const codes = UI_LANGUAGES.map((l) => l.code);
beforeAll(async () => {
  for (const code of codes) await loadCatalogue(code);
});

describe('the words an export writes', () => {
  it.each(codes)('exist in %s, and agree with the interface texts of that language', (code) => {
    const words = outputWords(code);
    expect(words).toBe(outputWords(code));
    if (code !== 'tr') expect(words).not.toBe(outputWords('tr'));
    expect(words.numbers).toHaveLength(20);
    expect(new Set(words.numbers).size).toBe(20);
    expect(words.chapter).toMatch(/\{n\}/);
    expect(words.untitledBook).toBe(translate(code, 'untitledBook'));
    expect(words.contents).toBe(translate(code, 'contents'));
  });

  it.each([
    [1, 'en', 'Chapter One'],
    [1, 'de', 'Kapitel eins'],
    [1, 'fr', 'Chapitre premier'],
    [3, 'ru', 'Глава третья'],
    [12, 'ja', '第十二章'],
    [1, 'ar', 'الفصل الأول'],
    [2, 'tr', 'İkinci Bölüm'],
    [2, 'ku', 'Beşa duyem'],
    [1, 'ota', 'برنجى فصل'],
    [21, 'en', 'Chapter 21'],
    [0, 'de', 'Kapitel 0'],
    [1, 'zza', 'Birinci Bölüm'],
    [1, 'xx', 'Birinci Bölüm'],
    [1, 'constructor', 'Birinci Bölüm'],
  ])('writes chapter %i of a book in %s as %j', (n, lang, heading) => {
    expect(chapterHeading(n, lang)).toBe(heading);
  });
});
