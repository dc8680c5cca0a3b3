// Texts of the writing screen that the main table does not hold.
import type { ScreenTable } from '../../../i18n/translate';

export interface BookWorkspaceTexts {
  tabs: string;
}

export const bookWorkspaceTexts: ScreenTable<BookWorkspaceTexts> = {
  en: {
    tabs: 'Side panel',
  },
  tr: {
    tabs: 'Yan panel',
  },
  de: {
    tabs: 'Seitenleiste',
  },
  fr: {
    tabs: 'Panneau latéral',
  },
  ru: {
    tabs: 'Боковая панель',
  },
  ja: {
    tabs: 'サイドパネル',
  },
  ar: {
    tabs: 'اللوحة الجانبية',
  },
  ku: {
    tabs: 'Panela kêlekê',
  },
  ota: {
    tabs: 'يان پانو',
  },
};
