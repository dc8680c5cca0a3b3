import type { UiTexts } from './texts-en';

export const shared: Record<'ota' | 'de' | 'fr' | 'ru' | 'ja', Partial<UiTexts>> = {
  ota: {},
  de: {},
  fr: {},
  ru: {},
  ja: {},
};
