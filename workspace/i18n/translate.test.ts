import { describe, expect, it, vi } from 'vitest';
import { boardGuideTexts } from '../ui/i18n/screens/boardGuide';
import { desktopApprovalTexts } from '../ui/i18n/screens/desktopApproval';
import { importerTexts } from '../ui/i18n/screens/importer';
import { de } from './texts-de';
import { en } from './texts-en';
import { ota } from './texts-ota';
import { tr } from './texts-tr';
import { isCatalogueLoaded, loadCatalogue, pickScreenTable, screenTexts, translate } from './translate';

// The German table as shipped lacks one key here, to show what a gap falls back to.
vi.mock('./catalogue-shared', async (importOriginal) => {
  const real = await importOriginal<typeof import('./catalogue-shared')>();
  const { library: _dropped, ...german } = real.shared.de;
  return { shared: { ...real.shared, de: german } };
});
vi.mock('./catalogue-ku', () => {
  throw new Error('module unavailable');
});

describe('translate', () => {
  it('falls back by language while nothing is loaded', () => {
    expect([
      translate('tr', 'saved'),
      translate('en', 'saved'),
      translate('ota', 'saved'),
      translate('ku', 'saved'),
      translate('ar', 'saved'),
      translate('de', 'saved'),
      translate('ja', 'saved'),
      translate('es', 'saved'),
    ]).toEqual([tr.saved, en.saved, tr.saved, tr.saved, en.saved, en.saved, en.saved, en.saved]);
  });

  it('uses the loaded texts, and the fallback for a key a table lacks', async () => {
    await Promise.all([loadCatalogue('de'), loadCatalogue('ota')]);
    expect(isCatalogueLoaded('ja')).toBe(false);
    expect([
      translate('de', 'saved'),
      translate('de', 'library'),
      translate('ota', 'saved'),
      translate('ja', 'saved'),
    ]).toEqual([de.saved, en.library, ota.saved, en.saved]);
  });

  it('keeps the fallback after a failed load and tries again on the next request', async () => {
    await expect(loadCatalogue('ku')).rejects.toThrow();
    expect(isCatalogueLoaded('ku')).toBe(false);
    expect(translate('ku', 'saved')).toBe(tr.saved);
    await expect(loadCatalogue('ku')).rejects.toThrow();
  });

  it('completes at once for built-in and unknown languages', async () => {
    let settled = 0;
    for (const lang of ['tr', 'en', 'xx']) void loadCatalogue(lang).then(() => settled++);
    // A few microtasks, and no module fetch in between.
    for (let i = 0; i < 3; i++) await Promise.resolve();
    expect(settled).toBe(3);
    expect(isCatalogueLoaded('xx')).toBe(false);
  });
});

describe('screen tables', () => {
  const twoLanguages = { tr: 1, en: 2 };
  it.each([
    ['ota', importerTexts, 'ota'],
    ['de', importerTexts, 'de'],
    ['ota', twoLanguages, 'tr'],
    ['ku', twoLanguages, 'tr'],
    ['tr', twoLanguages, 'tr'],
    ['de', twoLanguages, 'en'],
    ['ar', twoLanguages, 'en'],
    ['xx', twoLanguages, 'en'],
  ] as const)('%s picks its entry or the fallback (%#)', (lang, table, expected) => {
    expect(pickScreenTable(lang, table)).toBe(expected);
  });

  it('gives the approval page each language its own entry, and a two-language table its fallback', () => {
    expect(screenTexts('ota', desktopApprovalTexts).approve).toBe('تصدیق ایت');
    expect(screenTexts('de', desktopApprovalTexts).approve).toBe('Bestätigen');
    expect(screenTexts('ku', boardGuideTexts).heading).toBe('Yayın kurulu');
  });
});
