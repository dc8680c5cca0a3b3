import { describe, expect, it } from 'vitest';
import {
  BOOK_LANGUAGES,
  UI_LANGUAGES,
  bookLangTag,
  bookLanguage,
  bookLanguageEntry,
  bookLanguageLabel,
  detectUiLanguage,
  isRtl,
  isTurkishGroup,
  isUiLanguage,
  langFromQuery,
} from './languages';

describe('interface languages', () => {
  it('lists the nine in picker order, two of them right to left', () => {
    expect(UI_LANGUAGES.map((l) => l.code)).toEqual(['ar', 'ota', 'tr', 'ku', 'en', 'de', 'fr', 'ru', 'ja']);
    expect(UI_LANGUAGES.filter((l) => isRtl(l.code)).map((l) => l.code)).toEqual(['ar', 'ota']);
    expect(UI_LANGUAGES.filter((l) => isTurkishGroup(l.code)).map((l) => l.code)).toEqual(['ota', 'tr', 'ku']);
    expect([isRtl('he'), isUiLanguage('zza'), isUiLanguage('ku')]).toEqual([false, false, true]);
  });

  it.each([
    ['tr-TR', 'tr'],
    ['de-AT', 'de'],
    ['pt-BR', 'en'],
    ['ar', 'ar'],
    ['EN-gb', 'en'],
    // A plain prefix test: Kumyk and Jamaican Creole begin with the letters of ku and ja.
    ['kum', 'ku'],
    ['jam', 'ja'],
    ['', 'en'],
    [undefined, 'en'],
  ])('detects %s as %s', (tag, lang) => {
    expect(detectUiLanguage(tag)).toBe(lang);
  });

  it.each([
    ['?lang=ota', 'ota'],
    ['?x=1&lang=de', 'de'],
    ['?lang=xx', undefined],
    ['?lang=zza', undefined],
    ['', undefined],
  ])('reads the address %s', (search, lang) => {
    expect(langFromQuery(search)).toBe(lang);
  });
});

describe('writing languages', () => {
  it.each([
    [{ lang: 'zza' }, 'tr', 'zza', 'zza', false, undefined],
    [{}, 'ja', 'ja', 'ja', false, 'ja-JP'],
    [{ lang: 'es' }, 'ku', 'ku', 'ku-Latn', false, undefined],
    [{ lang: 'ota' }, 'en', 'ota', 'ota-Arab', true, undefined],
    [{ lang: 'ar' }, 'de', 'ar', 'ar', true, 'ar-SA'],
    [{}, 'xx', 'tr', 'tr', false, 'tr-TR'],
  ])('book %o under %s is written in %s (%s)', (book, ui, lang, tag, rtl, speech) => {
    const code = bookLanguage(book, ui);
    expect(code).toBe(lang);
    expect(bookLangTag(code)).toBe(tag);
    expect(bookLanguageEntry(code).rtl).toBe(rtl);
    expect(bookLanguageEntry(code).speech).toBe(speech);
  });

  it('gives every code outside the list the Turkish row and the code itself as tag', () => {
    expect(bookLanguageEntry('xx').code).toBe('tr');
    expect(bookLangTag('xx')).toBe('xx');
    expect(BOOK_LANGUAGES.map((l) => l.code)).toEqual(['ar', 'ota', 'tr', 'en', 'de', 'fr', 'ru', 'ja', 'ku', 'zza']);
  });

  it('names a language in Turkish for the Turkish group and in English otherwise', () => {
    expect(bookLanguageLabel('ar', 'ku')).toBe('العربية — Arapça');
    expect(bookLanguageLabel('ar', 'fr')).toBe('العربية — Arabic');
    expect(bookLanguageLabel('ku', 'en')).toBe('Kurdî (Kurmancî) — Kurdish — Kurmanji (Latin)');
  });
});
