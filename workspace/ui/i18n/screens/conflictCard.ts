// Texts of the card shown when a book's details or order changed on two devices.
import type { UiLanguage } from '../../../i18n/languages';

export interface ConflictCardTexts {
  text: string;
  mine: string;
  theirs: string;
}

export const conflictCardTexts: Record<UiLanguage, ConflictCardTexts> = {
  en: {
    text: 'Book details or order changed on another device. Both versions were kept.',
    mine: 'Apply my change',
    theirs: 'Use the other device version',
  },
  tr: {
    text: 'Kitap bilgileri veya sırası başka cihazda değişti. İki sürüm de korundu.',
    mine: 'Benim değişikliğimi uygula',
    theirs: 'Diğer cihazın sürümünü kullan',
  },
  ota: {
    text: 'كتاب معلوماتى ياخود ترتيبى باشقه بر جهازده دگيشدى. ايكى نسخه ده محافظه ايديلدى.',
    mine: 'بنم دگيشيكلگمى تطبيق ايت',
    theirs: 'ديگر جهازڭ نسخه‌سنى قوللان',
  },
  ku: {
    text: 'Agahî an rêza pirtûkê li ser cîhazeke din hat guhertin. Her du guherto jî hatin parastin.',
    mine: 'Guhertina min bisepîne',
    theirs: 'Guhertoya cîhaza din bi kar bîne',
  },
  ar: {
    text: 'تغيّرت معلومات الكتاب أو ترتيبه على جهاز آخر. احتُفظ بالنسختين.',
    mine: 'طبّق تغييري',
    theirs: 'استخدم نسخة الجهاز الآخر',
  },
  de: {
    text: 'Buchdetails oder Reihenfolge wurden auf einem anderen Gerät geändert. Beide Versionen sind erhalten.',
    mine: 'Meine Änderung übernehmen',
    theirs: 'Version des anderen Geräts verwenden',
  },
  fr: {
    text: 'Les informations ou l’ordre du livre ont changé sur un autre appareil. Les deux versions ont été conservées.',
    mine: 'Appliquer ma modification',
    theirs: 'Garder la version de l’autre appareil',
  },
  ru: {
    text: 'Сведения о книге или порядок глав изменились на другом устройстве. Обе версии сохранены.',
    mine: 'Применить моё изменение',
    theirs: 'Взять версию с другого устройства',
  },
  ja: {
    text: '本の情報または並び順が別の端末で変更されました。両方のバージョンを残しています。',
    mine: '自分の変更を適用',
    theirs: '別の端末のバージョンを使う',
  },
};
