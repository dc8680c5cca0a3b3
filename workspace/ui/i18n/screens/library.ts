// Texts of the library screen: welcome lines, sample library, template dialog and theme names.
import type { ThemeId } from '../../../model/types';
import type { UiLanguage } from '../../../i18n/languages';
import type { SampleKind } from '../../../model/templates';

export interface LibraryTexts {
  yours: string;
  local: string;
  /** The empty shelf's call to begin, and its line for a signed-in writer. */
  firstBook: string;
  synced: string;
  examples: string;
  exampleIntro: string;
  sample: string;
  /** What a teaching sample is, beside its author's name on the card. */
  kinds: Record<SampleKind, string>;
  copy: string;
  source: string;
  template: string;
  templateSub: string;
  continue: string;
  theme: string;
  themes: Record<ThemeId, string>;
}

export const libraryTexts: Record<UiLanguage, LibraryTexts> = {
  en: {
    yours: 'Your bookshelf',
    local: 'Drafts stay on this device. An account is optional.',
    firstBook: 'Start your first book',
    synced: 'Your books follow your account to every device you sign in on.',
    examples: 'Step inside a book',
    exampleIntro: 'Explore a sample; open an editable copy on your own bookshelf.',
    sample: 'Sample work',
    kinds: { model: 'Narrative model', textbook: 'Textbook sample', nonfiction: 'Non-fiction sample', article: 'Academic article sample' },
    copy: 'Open a copy',
    source: 'Read on the author’s site',
    template: 'Find a beginning for your story.',
    templateSub: 'A template is just a structure. Every heading and every page is yours to change.',
    continue: 'Continue writing',
    theme: 'Appearance',
    themes: {
      light: 'Tomewright Light', paper: 'Paper', sepia: 'Literary Beige', pink: 'Pink',
      graphite: 'Graphite', dark: 'Tomewright Dark', custom: 'Custom',
    },
  },
  tr: {
    yours: 'Kitaplığın',
    local: 'Taslaklar bu cihazda kalır. Hesap açmak isteğe bağlı.',
    firstBook: 'İlk kitabına başla',
    synced: 'Kitapların, giriş yaptığın her cihazda hesabınla birlikte gelir.',
    examples: 'Bir kitabın içine adım at',
    exampleIntro: 'Bir örneği keşfet; kendi kitaplığında düzenleyebileceğin bir kopyasını aç.',
    sample: 'Örnek eser',
    kinds: { model: 'Anlatı modeli', textbook: 'Ders kitabı örneği', nonfiction: 'Kurgu dışı örneği', article: 'Akademik makale örneği' },
    copy: 'Kopyasını aç',
    source: 'Yazarın sitesinde oku',
    template: 'Hikâyen için bir başlangıç bul.',
    templateSub: 'Şablon yalnızca bir iskelet. Her başlığı ve her sayfayı dilediğin gibi değiştirebilirsin.',
    continue: 'Yazmaya devam et',
    theme: 'Görünüm',
    themes: {
      light: 'Tomewright Açık', paper: 'Kâğıt', sepia: 'Edebiyat Bej', pink: 'Pembe',
      graphite: 'Grafit', dark: 'Tomewright Koyu', custom: 'Özel',
    },
  },
  ota: {
    yours: 'كتبخانه‌ڭ',
    local: 'مسوده‌لر بو جهازده قالور. حساب آچمق اختيارى‌در.',
    firstBook: 'ایلك كتابڭه باشلا',
    synced: 'كتابلرڭ، گیریش یاپدیغڭ هر جهازده حسابڭله برابر گلور.',
    examples: 'بر كتابڭ ايچنه آديم آت',
    exampleIntro: 'بر نمونه‌يى تماشا ايت؛ كندى كتبخانه‌ڭده تصحيح ايده‌بيله‌جگڭ بر نسخه‌سنى آچ.',
    sample: 'نمونه اثر',
    kinds: { model: 'روايت نمونه‌سى', textbook: 'درس كتابى نمونه‌سى', nonfiction: 'حقيقى اثر نمونه‌سى', article: 'علمى مقاله نمونه‌سى' },
    copy: 'نسخه‌سنى آچ',
    source: 'مؤلفڭ صحيفه‌سنده اوقو',
    template: 'حكايه‌ڭ ايچون بر باشلانغيج بول.',
    templateSub: 'شابلون آنجق بر اسكلت‌در. هر سرلوحه‌يى و هر صحيفه‌يى ديلديڭ كبى دگيشديره‌بيليرسڭ.',
    continue: 'يازمغه دوام ايت',
    theme: 'گورونش',
    themes: {
      light: 'Tomewright آچيق', paper: 'كاغد', sepia: 'ادبيات بژى', pink: 'پمبه',
      graphite: 'غرافيت', dark: 'Tomewright قويو', custom: 'خصوصى',
    },
  },
  ku: {
    yours: 'Pirtûkxaneya te',
    local: 'Reşnivîs li ser vê cîhazê dimînin. Hesab ne mecbûrî ye.',
    firstBook: 'Dest bi pirtûka xwe ya yekem bike',
    synced: 'Pirtûkên te bi hesabê te re diçin her cîhaza ku tu lê têkevî.',
    examples: 'Bikeve nav pirtûkekê',
    exampleIntro: 'Li mînakekê binêre; kopiyeke guherbar di pirtûkxaneya xwe de veke.',
    sample: 'Berhema mînak',
    kinds: { model: 'Modela vegotinê', textbook: 'Mînaka pirtûka dersê', nonfiction: 'Mînaka ne-çîrokî', article: 'Mînaka gotara akademîk' },
    copy: 'Kopiyekê veke',
    source: 'Li malpera nivîskar bixwîne',
    template: 'Ji bo çîroka xwe destpêkekê bibîne.',
    templateSub: 'Şablon tenê avahiyek e. Tu dikarî her sernav û her rûpelî biguherînî.',
    continue: 'Nivîsandinê bidomîne',
    theme: 'Xuyang',
    themes: {
      light: 'Tomewright Ronî', paper: 'Kaxez', sepia: 'Bejê Edebî', pink: 'Pembe',
      graphite: 'Grafît', dark: 'Tomewright Tarî', custom: 'Taybet',
    },
  },
  ar: {
    yours: 'رفّ كتبك',
    local: 'تبقى المسودات على هذا الجهاز. إنشاء حساب أمر اختياري.',
    firstBook: 'ابدأ كتابك الأول',
    synced: 'تتبع كتبك حسابك إلى كل جهاز تسجّل الدخول عليه.',
    examples: 'ادخل إلى عالم كتاب',
    exampleIntro: 'تصفّح نموذجًا، وافتح نسخة قابلة للتعديل على رفّك الخاص.',
    sample: 'عمل نموذجي',
    kinds: { model: 'نموذج سردي', textbook: 'نموذج كتاب مدرسي', nonfiction: 'نموذج كتاب واقعي', article: 'نموذج مقالة أكاديمية' },
    copy: 'افتح نسخة',
    source: 'اقرأ على موقع المؤلف',
    template: 'اعثر على بداية لقصتك.',
    templateSub: 'القالب مجرد هيكل، ويمكنك تغيير كل عنوان وكل صفحة كما تشاء.',
    continue: 'تابع الكتابة',
    theme: 'المظهر',
    themes: {
      light: 'Tomewright فاتح', paper: 'ورق', sepia: 'بيج أدبي', pink: 'وردي',
      graphite: 'غرافيت', dark: 'Tomewright داكن', custom: 'مخصّص',
    },
  },
  de: {
    yours: 'Dein Bücherregal',
    local: 'Entwürfe bleiben auf diesem Gerät. Ein Konto ist optional.',
    firstBook: 'Beginne dein erstes Buch',
    synced: 'Deine Bücher folgen deinem Konto auf jedes Gerät, auf dem du dich anmeldest.',
    examples: 'Tritt ein in ein Buch',
    exampleIntro: 'Sieh dir ein Beispiel an und öffne eine bearbeitbare Kopie in deinem eigenen Regal.',
    sample: 'Beispielwerk',
    kinds: { model: 'Erzählmodell', textbook: 'Beispiel: Lehrbuch', nonfiction: 'Beispiel: Sachbuch', article: 'Beispiel: Fachartikel' },
    copy: 'Kopie öffnen',
    source: 'Auf der Website des Autors lesen',
    template: 'Finde einen Anfang für deine Geschichte.',
    templateSub: 'Eine Vorlage ist nur ein Gerüst. Jede Überschrift und jede Seite kannst du frei ändern.',
    continue: 'Weiterschreiben',
    theme: 'Darstellung',
    themes: {
      light: 'Tomewright Hell', paper: 'Papier', sepia: 'Literarisches Beige', pink: 'Rosa',
      graphite: 'Graphit', dark: 'Tomewright Dunkel', custom: 'Eigenes',
    },
  },
  fr: {
    yours: 'Votre bibliothèque',
    local: 'Les brouillons restent sur cet appareil. Le compte est facultatif.',
    firstBook: 'Commencez votre premier livre',
    synced: 'Vos livres suivent votre compte sur chaque appareil où vous vous connectez.',
    examples: 'Entrez dans un livre',
    exampleIntro: 'Découvrez un exemple et ouvrez-en une copie modifiable dans votre bibliothèque.',
    sample: 'Œuvre exemple',
    kinds: { model: 'Modèle narratif', textbook: 'Exemple de manuel', nonfiction: 'Exemple d’essai pratique', article: 'Exemple d’article scientifique' },
    copy: 'Ouvrir une copie',
    source: 'Lire sur le site de l’auteur',
    template: 'Trouvez un début pour votre histoire.',
    templateSub: 'Un modèle n’est qu’une structure : vous pourrez modifier chaque titre et chaque page.',
    continue: 'Continuer l’écriture',
    theme: 'Apparence',
    themes: {
      light: 'Tomewright Clair', paper: 'Papier', sepia: 'Beige littéraire', pink: 'Rose',
      graphite: 'Graphite', dark: 'Tomewright Sombre', custom: 'Personnalisé',
    },
  },
  ru: {
    yours: 'Ваша книжная полка',
    local: 'Черновики хранятся на этом устройстве. Учётная запись не обязательна.',
    firstBook: 'Начните свою первую книгу',
    synced: 'Ваши книги следуют за учётной записью на каждое устройство, где вы входите.',
    examples: 'Загляните в книгу',
    exampleIntro: 'Посмотрите пример и откройте его копию на своей полке — её можно редактировать.',
    sample: 'Пример',
    kinds: { model: 'Модель повествования', textbook: 'Пример учебника', nonfiction: 'Пример нон-фикшн', article: 'Пример научной статьи' },
    copy: 'Открыть копию',
    source: 'Читать на сайте автора',
    template: 'Найдите начало для своей истории.',
    templateSub: 'Шаблон — это лишь структура. Любой заголовок и любую страницу можно изменить.',
    continue: 'Продолжить писать',
    theme: 'Оформление',
    themes: {
      light: 'Tomewright Светлая', paper: 'Бумага', sepia: 'Литературный беж', pink: 'Розовая',
      graphite: 'Графит', dark: 'Tomewright Тёмная', custom: 'Своя',
    },
  },
  ja: {
    yours: 'あなたの本棚',
    local: '下書きはこの端末に保存されます。アカウントは任意です。',
    firstBook: '最初の本を書き始める',
    synced: '本はアカウントとともに、サインインしたすべての端末に届きます。',
    examples: '本の中へ',
    exampleIntro: 'サンプルを読んで、編集できるコピーを自分の本棚に開きましょう。',
    sample: 'サンプル作品',
    kinds: { model: '物語モデル', textbook: '教科書のサンプル', nonfiction: 'ノンフィクションのサンプル', article: '学術論文のサンプル' },
    copy: 'コピーを開く',
    source: '作者のサイトで読む',
    template: '物語の始まりを見つけましょう。',
    templateSub: 'テンプレートは骨組みにすぎません。見出しもページも、すべて自由に変えられます。',
    continue: '続きを書く',
    theme: '外観',
    themes: {
      light: 'Tomewright ライト', paper: '紙', sepia: '文学ベージュ', pink: 'ピンク',
      graphite: 'グラファイト', dark: 'Tomewright ダーク', custom: 'カスタム',
    },
  },
};
