// The interface texts of five languages fetched together on first use of any of them.
import type { UiTexts } from './texts-en';
import { de } from './texts-de';
import { fr } from './texts-fr';
import { ja } from './texts-ja';
import { ota } from './texts-ota';
import { ru } from './texts-ru';

export const shared: Record<'ota' | 'de' | 'fr' | 'ru' | 'ja', UiTexts> = { ota, de, fr, ru, ja };
