import { describe, expect, it } from 'vitest';
import { ar } from '../../i18n/catalogue-ar';
import { ku } from '../../i18n/catalogue-ku';
import { shared } from '../../i18n/catalogue-shared';
import { UI_LANGUAGES, type UiLanguage } from '../../i18n/languages';
import { boardGuideTexts } from './screens/boardGuide';
import { bookWorkspaceTexts } from './screens/bookWorkspace';
import { conflictCardTexts } from './screens/conflictCard';
import { desktopApprovalTexts } from './screens/desktopApproval';
import { deviceTexts } from './screens/devices';
import { downloadNoticeTexts } from './screens/downloadNotice';
import { exportDialogTexts } from './screens/exportDialog';
import { heldRemovalsTexts } from './screens/heldRemovals';
import { importerTexts } from './screens/importer';
import { libraryTexts } from './screens/library';
import { outlineTexts } from './screens/outline';
import { twoDevicesTexts } from './screens/twoDevices';
import { writerLockTexts } from './screens/writerLock';
import { en, type UiTexts } from '../../i18n/texts-en';
import { tr } from '../../i18n/texts-tr';

const tables: Record<UiLanguage, UiTexts> = { en, tr, ar, ku, ...shared };
const keys = Object.keys(en).sort();

describe('main interface table', () => {

  it.each(UI_LANGUAGES.map((l) => l.code))('%s has every key with a real text', (lang) => {
    const table = tables[lang] as Record<string, unknown>;
    expect(Object.keys(table).sort()).toEqual(keys);
    const blank = keys.filter((k) => typeof table[k] !== 'string' || !(table[k] as string).trim());
    expect(blank).toEqual([]);
    // The product name is a name, not a word to translate.
    const lostName = keys.filter((k) => en[k as keyof UiTexts].includes('Tomewright') && !(table[k] as string).includes('Tomewright'));
    expect(lostName).toEqual([]);
  });

  it.each(['ar', 'ota', 'ku', 'de', 'fr', 'ru', 'ja'] as const)('%s is a translation, not a copy of English', (lang) => {
    const same = keys.filter((k) => tables[lang][k as keyof UiTexts] === en[k as keyof UiTexts]);
    expect(same.length).toBeLessThan(keys.length / 8);
  });

  it.each(['ar', 'ota'] as const)('%s is written in Arabic script', (lang) => {
    expect(tables[lang].library).toMatch(/^[\u0600-\u06ff\u200c ]+$/);
  });

  it('Kurmanji is written in Latin script', () => {
    const nonLatin = keys.filter((k) => /[\u0400-\u06ff]/.test(ku[k as keyof UiTexts]));
    expect(nonLatin).toEqual([]);
  });
});

describe('screen tables', () => {
  const shape = (entry: object): string[] =>
    Object.entries(entry).flatMap(([k, v]) => (typeof v === 'object' ? shape(v).map((s) => `${k}.${s}`) : [k]));
  const texts = (entry: object): unknown[] =>
    Object.values(entry).flatMap((v) => (typeof v === 'object' ? texts(v) : [v]));

  it.each([
    ['library', libraryTexts, 9],
    ['import', importerTexts, 9],
    ['export dialog', exportDialogTexts, 9],
    ['conflict card', conflictCardTexts, 9],
    ['download notice', downloadNoticeTexts, 9],
    ['writing screen', bookWorkspaceTexts, 9],
    ['sidebar', outlineTexts, 9],
    ['notice of the library open elsewhere', writerLockTexts, 9],
    ['held removals card', heldRemovalsTexts, 9],
    ['two devices', twoDevicesTexts, 9],
    ['editorial board guide', boardGuideTexts, 2],
    ['desktop approval', desktopApprovalTexts, 9],
    ['devices', deviceTexts, 9],
  ] as const)('%s: every entry has the same keys and no empty text', (_, table, languages) => {
    const entries = Object.entries(table);
    expect(entries).toHaveLength(languages);
    const expected = shape(table.en).sort();
    for (const [lang, entry] of entries) {
      expect(shape(entry).sort(), lang).toEqual(expected);
      expect(texts(entry).filter((t) => typeof t !== 'string' || !t.trim()), lang).toEqual([]);
    }
  });
});
