// Texts of the sidebar that the main table does not hold.
import type { ScreenTable } from '../../../i18n/translate';

export interface OutlineTexts {
  clearSearch: string;
}

export const outlineTexts: ScreenTable<OutlineTexts> = {
  en: { clearSearch: 'Clear search' },
  tr: { clearSearch: 'Aramayı temizle' },
  de: { clearSearch: 'Suche leeren' },
  fr: { clearSearch: 'Effacer la recherche' },
  ru: { clearSearch: 'Очистить поиск' },
  ja: { clearSearch: '検索をクリア' },
  ar: { clearSearch: 'مسح البحث' },
  ku: { clearSearch: 'Lêgerînê paqij bike' },
  ota: { clearSearch: 'آرامه‌يى تميزله' },
};
