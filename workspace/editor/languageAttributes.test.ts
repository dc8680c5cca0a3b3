import { describe, expect, it } from 'vitest';
import { contentLanguage } from './languageAttributes';

describe('the content element follows the book language', () => {
  it.each([
    ['ar', 'ar', 'rtl'],
    ['ota', 'ota-Arab', 'rtl'],
    ['ku', 'ku-Latn', 'ltr'],
    ['de', 'de', 'ltr'],
    ['xx', 'tr', 'ltr'],
    ['', 'tr', 'ltr'],
  ])('%j', (code, lang, dir) => {
    expect(contentLanguage(code)).toEqual({ lang, dir });
  });
});
