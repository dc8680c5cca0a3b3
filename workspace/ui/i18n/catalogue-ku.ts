import type { UiTexts } from './texts-en';

export const ku: Partial<UiTexts> = {};
