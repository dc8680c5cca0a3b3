import type { UiTexts } from './texts-en';

export const ar: Partial<UiTexts> = {};
