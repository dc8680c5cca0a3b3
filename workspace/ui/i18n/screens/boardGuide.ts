// Texts of the editorial-board guide under the export dialog; Turkish and English only.
import type { ScreenTable } from '../../../i18n/translate';

export interface BoardGuideTexts {
  heading: string;
  intro: string;
  steps: readonly [string, string, string];
  install: string;
}

export const boardGuideTexts: ScreenTable<BoardGuideTexts> = {
  en: {
    heading: 'Editorial board',
    intro: "The editorial board is now the Tomewright plugin that runs in your own AI. Your book never goes to Tomewright's server.",
    steps: [
      'Export your book from the Publish tab as Word, EPUB or Markdown.',
      'Install the Tomewright plugin in your AI application (the first release is for Claude).',
      'Attach the file and have the board read it; the notes and dashboard are made in your own AI.',
    ],
    install: 'Install the plugin',
  },
  tr: {
    heading: 'Yayın kurulu',
    intro: 'Yayın kurulu artık kendi yapay zekânda çalışan Tomewright eklentisi. Kitabın hiçbir zaman Tomewright sunucusuna gitmez.',
    steps: [
      'Kitabını Yayınla sekmesinden Word, EPUB ya da Markdown olarak dışa aktar.',
      'Tomewright eklentisini yapay zekâ uygulamana kur (ilk sürüm Claude için).',
      'Dosyayı ekle ve kurula okut; notlar ve pano kendi yapay zekânda hazırlanır.',
    ],
    install: 'Eklentiyi kur',
  },
};
