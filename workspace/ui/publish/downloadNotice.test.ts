// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { UI_LANGUAGES } from '../../i18n/languages';
import { downloadNoticeTexts } from '../i18n/screens/downloadNotice';
import { DOWNLOAD_EVENT, downloadMessage, installDownloadNotice } from './downloadNotice';

describe('the notice of a download the shell saved', () => {
  it('names the file and its folder, or says the file could not be saved', () => {
    const shown: string[] = [];
    const stop = installDownloadNotice(window, () => 'en', (text) => shown.push(text));
    const report = (detail: unknown) => window.dispatchEvent(new CustomEvent(DOWNLOAD_EVENT, { detail }));
    report({ saved: true, name: 'notes (2).md', folder: '/home/ada/Downloads' });
    report({ saved: false });
    report({ saved: 'yes', name: 1 });
    report(null);
    stop();
    report({ saved: false });
    expect(shown).toEqual([
      'Saved as “\u2068notes (2).md\u2069” in \u2068/home/ada/Downloads\u2069.',
      'The file could not be saved. Please try again; your draft is safe.',
    ]);
  });

  it.each(UI_LANGUAGES.map((language) => language.code))('has both texts in %s, naming the file', (lang) => {
    expect(downloadNoticeTexts[lang].failed).not.toBe('');
    expect(downloadMessage(lang, { saved: true, name: 'x.md', folder: 'F' })).toMatch(/\u2068x\.md\u2069.*\u2068F\u2069|\u2068F\u2069.*\u2068x\.md\u2069/u);
  });
});
