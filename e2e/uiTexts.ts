// The interface texts of the nine languages, for tests that look for them on screen.
import { ar } from '../workspace/i18n/texts-ar';
import { de } from '../workspace/i18n/texts-de';
import { en } from '../workspace/i18n/texts-en';
import { fr } from '../workspace/i18n/texts-fr';
import { ja } from '../workspace/i18n/texts-ja';
import { ku } from '../workspace/i18n/texts-ku';
import { ota } from '../workspace/i18n/texts-ota';
import { ru } from '../workspace/i18n/texts-ru';
import { tr } from '../workspace/i18n/texts-tr';

export const UI_TEXTS = { ar, ota, tr, ku, en, de, fr, ru, ja } as const;
export const LANGUAGES = Object.keys(UI_TEXTS) as (keyof typeof UI_TEXTS)[];
