// Texts of the notice shown when the library is open in another tab or window.
import type { ScreenTable } from '../../../i18n/translate';

export interface WriterLockTexts {
  /** Shown at start while another page holds the library. */
  elsewhere: string;
  /** Shown in a page that handed the library over. */
  taken: string;
  detail: string;
  useHere: string;
  asking: string;
}

export const writerLockTexts: ScreenTable<WriterLockTexts> = {
  en: {
    elsewhere: 'Your library is open in another tab or window.',
    taken: 'Your library is now open in another tab or window.',
    detail: 'Only one can write at a time, so neither writes over the other. Everything written there is saved.',
    useHere: 'Use it here',
    asking: 'Waiting for the other tab to save…',
  },
  tr: {
    elsewhere: 'Kitaplığın başka bir sekmede ya da pencerede açık.',
    taken: 'Kitaplığın artık başka bir sekmede ya da pencerede açık.',
    detail: 'Biri diğerinin üzerine yazmasın diye aynı anda yalnız biri yazabilir. Orada yazılan her şey kaydedilir.',
    useHere: 'Burada kullan',
    asking: 'Öteki sekmenin kaydetmesi bekleniyor…',
  },
  de: {
    elsewhere: 'Deine Bibliothek ist in einem anderen Tab oder Fenster geöffnet.',
    taken: 'Deine Bibliothek ist jetzt in einem anderen Tab oder Fenster geöffnet.',
    detail: 'Es kann immer nur eines schreiben, damit keines das andere überschreibt. Alles dort Geschriebene wird gespeichert.',
    useHere: 'Hier verwenden',
    asking: 'Warte, bis der andere Tab gespeichert hat…',
  },
  fr: {
    elsewhere: 'Votre bibliothèque est ouverte dans un autre onglet ou une autre fenêtre.',
    taken: 'Votre bibliothèque est maintenant ouverte dans un autre onglet ou une autre fenêtre.',
    detail: 'Un seul peut écrire à la fois, pour qu’aucun n’écrase l’autre. Tout ce qui y est écrit est enregistré.',
    useHere: 'L’utiliser ici',
    asking: 'En attente de l’enregistrement de l’autre onglet…',
  },
  ru: {
    elsewhere: 'Ваша библиотека открыта в другой вкладке или окне.',
    taken: 'Ваша библиотека теперь открыта в другой вкладке или окне.',
    detail: 'Писать может только одна из них, чтобы они не затирали друг друга. Всё написанное там сохраняется.',
    useHere: 'Открыть здесь',
    asking: 'Ждём, пока другая вкладка сохранит текст…',
  },
  ja: {
    elsewhere: 'ライブラリは別のタブまたはウィンドウで開かれています。',
    taken: 'ライブラリは別のタブまたはウィンドウで開かれました。',
    detail: '互いに上書きしないよう、書けるのは一度に一つだけです。そちらで書いた内容はすべて保存されます。',
    useHere: 'ここで使う',
    asking: '別のタブの保存を待っています…',
  },
  ar: {
    elsewhere: 'مكتبتك مفتوحة في علامة تبويب أو نافذة أخرى.',
    taken: 'مكتبتك مفتوحة الآن في علامة تبويب أو نافذة أخرى.',
    detail: 'يمكن لواحدة فقط أن تكتب في كل مرة، كي لا تكتب إحداهما فوق الأخرى. كل ما يُكتب هناك محفوظ.',
    useHere: 'استخدمها هنا',
    asking: 'في انتظار أن تحفظ علامة التبويب الأخرى…',
  },
  ku: {
    elsewhere: 'Pirtûkxaneya te di hilpekîneke din an paceyeke din de vekirî ye.',
    taken: 'Pirtûkxaneya te niha di hilpekîneke din an paceyeke din de vekirî ye.',
    detail: 'Di heman demê de tenê yek dikare binivîse, da ku yek li ser ya din nenivîse. Her tiştê ku li wir hatiye nivîsandin tê tomarkirin.',
    useHere: 'Li vir bi kar bîne',
    asking: 'Li benda tomarkirina hilpekîna din…',
  },
  ota: {
    elsewhere: 'كتبخانه‌ڭ باشقه بر سكمه‌ده ياخود پنجره‌ده آچيق.',
    taken: 'كتبخانه‌ڭ آرتيق باشقه بر سكمه‌ده ياخود پنجره‌ده آچيق.',
    detail: 'برى ديگرينڭ اوزرينه يازماسين ديه عينى زمانده يالڭز برى يازه‌بيلير. اوراده يازيلان هر شى قيد ايديلير.',
    useHere: 'بوراده قوللان',
    asking: 'اوته‌كى سكمه‌نڭ قيد ايتمه‌سى بكلنيور…',
  },
};
