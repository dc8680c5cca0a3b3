// Texts of the card shown when Drive or the service removed many items of a book at once.
import type { UiLanguage } from '../../../i18n/languages';

export interface HeldRemovalsTexts {
  /** "{n}" stands for the number of items. */
  text: string;
  trash: string;
  keep: string;
}

export const heldRemovalsTexts: Record<UiLanguage, HeldRemovalsTexts> = {
  en: {
    text: 'Removed on another device or in Drive: {n} items of this book. Nothing is gone yet.',
    trash: 'Move them to the trash',
    keep: 'Keep them',
  },
  tr: {
    text: 'Başka bir cihazda veya Drive’da silinenler: bu kitaptan {n} öğe. Henüz hiçbir şey gitmedi.',
    trash: 'Çöp kutusuna taşı',
    keep: 'Kalsınlar',
  },
  ota: {
    text: 'باشقه بر جهازده ياخود Drive’ده سيلينن: بو كتابدن {n} پارچه. هنوز هيچ بر شی گيتمدی.',
    trash: 'چوپ قوطوسنه طاشی',
    keep: 'قالسونلر',
  },
  ku: {
    text: 'Li ser cîhazeke din an di Drive de hatin jêbirin: {n} beşên vê pirtûkê. Hêj tiştek winda nebûye.',
    trash: 'Bibe çopê',
    keep: 'Bila bimînin',
  },
  ar: {
    text: 'حُذف على جهاز آخر أو في Drive: ‏{n} من عناصر هذا الكتاب. لم يضِع شيء بعد.',
    trash: 'انقلها إلى المهملات',
    keep: 'أبقِها',
  },
  de: {
    text: 'Auf einem anderen Gerät oder in Drive entfernt: {n} Einträge dieses Buchs. Noch ist nichts weg.',
    trash: 'In den Papierkorb legen',
    keep: 'Behalten',
  },
  fr: {
    text: 'Supprimés sur un autre appareil ou dans Drive : {n} éléments de ce livre. Rien n’est encore perdu.',
    trash: 'Les mettre à la corbeille',
    keep: 'Les garder',
  },
  ru: {
    text: 'Удалено на другом устройстве или в Drive: элементов этой книги — {n}. Пока ничего не пропало.',
    trash: 'Переместить в корзину',
    keep: 'Оставить',
  },
  ja: {
    text: '別の端末または Drive で削除されたこの本の項目：{n} 件。まだ何も失われていません。',
    trash: 'ゴミ箱へ移動',
    keep: '残す',
  },
};
