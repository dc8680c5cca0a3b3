// Texts of the export dialog in the publish tab.
import type { UiLanguage } from '../../../i18n/languages';

export interface ExportDialogTexts {
  heading: string;
  intro: string;
  docx: string;
  /** The Word file in the standard manuscript format. */
  docxManuscript: string;
  /** The manuscript's stated length; {words} is the rounded count. */
  epub: string;
  pdf: string;
  md: string;
  pdfHint: string;
  failed: string;
  channelHeading: string;
  channelStores: string;
  channelRole: string;
  guide: string;
}

export const exportDialogTexts: Record<UiLanguage, ExportDialogTexts> = {
  en: {
    heading: 'Prepare to publish',
    intro: 'Download your manuscript, send it to a publisher or publish through your chosen channel.',
    docx: 'Download Word',
    docxManuscript: 'Download Word — manuscript format',
    epub: 'Download ePub',
    pdf: 'Save as PDF',
    md: 'Download Markdown',
    pdfHint: 'For PDF, select Save as PDF in your browser’s print dialog.',
    failed: 'The file could not be prepared. Please try again; your draft is safe.',
    channelHeading: 'Choose your publishing channel',
    channelStores:
      'Check the file requirements of stores such as Kobo, Google Play Books and Apple Books, or of your publisher. These buttons download your files; they do not submit them to a store.',
    channelRole: 'Tomewright prepares your files. It does not sell or host your book; you choose how and where to publish it.',
    guide: 'Read the publishing guide',
  },
  tr: {
    heading: 'Yayıma hazırlan',
    intro: 'Taslağını indir, bir yayınevine gönder ya da seçtiğin kanaldan yayımla.',
    docx: 'Word olarak indir',
    docxManuscript: 'Word olarak indir — taslak biçimi',
    epub: 'ePub olarak indir',
    pdf: 'PDF olarak kaydet',
    md: 'Markdown olarak indir',
    pdfHint: 'PDF için tarayıcının yazdırma penceresinde “PDF olarak kaydet”i seç.',
    failed: 'Dosya hazırlanamadı. Yeniden dene; taslağın korunuyor.',
    channelHeading: 'Yayın kanalını seç',
    channelStores:
      'Kobo, Google Play Kitaplar ve Apple Books gibi mağazaların ya da yayınevinin dosya koşullarına bak. Bu düğmeler dosyalarını indirir; onları bir mağazaya göndermez.',
    channelRole: 'Tomewright dosyalarını hazırlar. Kitabını satmaz ya da barındırmaz; nasıl ve nerede yayımlayacağını sen seçersin.',
    guide: 'Yayımlama rehberini oku',
  },
  ota: {
    heading: 'نشره حاضرلان',
    intro: 'متنڭى ايندير، بر نشرياته گوندر ياخود سچديگڭ يولدن نشر ايت.',
    docx: 'Word اولارق ايندير',
    docxManuscript: 'Word اولارق ايندير — مسوده شكلی',
    epub: 'ePub اولارق ايندير',
    pdf: 'PDF اولارق قيد ايت',
    md: 'Markdown اولارق ايندير',
    pdfHint: 'PDF ايچون طارايجينڭ طبع پنجره‌سنده «PDF اولارق قيد ايت»ى سچ.',
    failed: 'دوسيه حاضرلانه‌مدى. تكرار دنه؛ مسوده‌ڭ محفوظدر.',
    channelHeading: 'نشر يولڭى سچ',
    channelStores:
      'Kobo، Google Play Books و Apple Books گبى مغازه‌لرڭ ياخود ناشرڭڭ دوسيه شرطلرينه باق. بو دوگمه‌لر دوسيه‌لرڭى اينديرر؛ آنلرى بر مغازه‌يه گوندرمز.',
    channelRole: 'Tomewright دوسيه‌لرڭى حاضرلار. كتابڭى صاتماز و صاقلاماز؛ نصل و نرده نشر ايده‌جگڭى سن سچرسڭ.',
    guide: 'نشر رهبرينى اوقو',
  },
  ku: {
    heading: 'Ji bo weşanê amade bibe',
    intro: 'Destnivîsa xwe daxîne, bişîne weşanxaneyekê an jî bi rêya ku tu hilbijêrî biweşîne.',
    docx: 'Wekî Word daxîne',
    docxManuscript: 'Wekî Word daxîne — teşeya destnivîsê',
    epub: 'Wekî ePub daxîne',
    pdf: 'Wekî PDF tomar bike',
    md: 'Wekî Markdown daxîne',
    pdfHint: 'Ji bo PDF, di paceya çapkirinê ya geroka xwe de vebijarka tomarkirinê wekî PDF hilbijêre.',
    failed: 'Pel nehat amadekirin. Dîsa biceribîne; reşnivîsa te parastî ye.',
    channelHeading: 'Rêya xwe ya weşanê hilbijêre',
    channelStores:
      'Li mercên pelan ên firoşgehên wekî Kobo, Google Play Books û Apple Books an yên weşanxaneya xwe binêre. Ev bişkok pelên te dadixînin; wan naşînin firoşgehekê.',
    channelRole: 'Tomewright pelên te amade dike. Ew pirtûka te nafiroşe û li cem xwe nahewîne; tu hildibijêrî ka çawa û li ku biweşînî.',
    guide: 'Rêbera weşanê bixwîne',
  },
  ar: {
    heading: 'استعد للنشر',
    intro: 'نزّل مخطوطتك، أو أرسلها إلى ناشر، أو انشرها عبر القناة التي تختارها.',
    docx: 'تنزيل Word',
    docxManuscript: 'تنزيل Word — بتنسيق المخطوطة',
    epub: 'تنزيل ePub',
    pdf: 'حفظ بصيغة PDF',
    md: 'تنزيل Markdown',
    pdfHint: 'للحصول على PDF، اختر «حفظ بتنسيق PDF» في نافذة الطباعة في متصفحك.',
    failed: 'تعذّر تجهيز الملف. حاول مرة أخرى؛ مسودتك في أمان.',
    channelHeading: 'اختر قناة النشر',
    channelStores:
      'راجع متطلبات الملفات لدى متاجر مثل Kobo وGoogle Play Books وApple Books، أو لدى ناشرك. هذه الأزرار تنزّل ملفاتك فقط، ولا ترسلها إلى أي متجر.',
    channelRole: 'يجهّز Tomewright ملفاتك. لا يبيع كتابك ولا يستضيفه؛ أنت من يختار كيف وأين تنشره.',
    guide: 'اقرأ دليل النشر',
  },
  de: {
    heading: 'Veröffentlichung vorbereiten',
    intro: 'Lade dein Manuskript herunter, schick es an einen Verlag oder veröffentliche es über den Weg deiner Wahl.',
    docx: 'Word herunterladen',
    docxManuscript: 'Word herunterladen — Manuskriptformat',
    epub: 'ePub herunterladen',
    pdf: 'Als PDF speichern',
    md: 'Markdown herunterladen',
    pdfHint: 'Für ein PDF wähle im Druckdialog deines Browsers „Als PDF speichern“.',
    failed: 'Die Datei konnte nicht erstellt werden. Bitte versuch es noch einmal; dein Entwurf ist sicher.',
    channelHeading: 'Wähle deinen Veröffentlichungsweg',
    channelStores:
      'Prüfe die Dateivorgaben von Shops wie Kobo, Google Play Bücher und Apple Books oder deines Verlags. Diese Schaltflächen laden deine Dateien herunter; bei einem Shop eingereicht werden sie dadurch nicht.',
    channelRole: 'Tomewright bereitet deine Dateien vor. Es verkauft oder hostet dein Buch nicht; wie und wo du veröffentlichst, entscheidest du.',
    guide: 'Leitfaden zum Veröffentlichen lesen',
  },
  fr: {
    heading: 'Préparer la publication',
    intro: 'Téléchargez votre manuscrit, envoyez-le à un éditeur ou publiez-le par le canal de votre choix.',
    docx: 'Télécharger en Word',
    docxManuscript: 'Télécharger en Word — format manuscrit',
    epub: 'Télécharger en ePub',
    pdf: 'Enregistrer en PDF',
    md: 'Télécharger en Markdown',
    pdfHint: 'Pour un PDF, choisissez « Enregistrer au format PDF » dans la fenêtre d’impression du navigateur.',
    failed: 'Le fichier n’a pas pu être préparé. Réessayez ; votre brouillon est en sécurité.',
    channelHeading: 'Choisissez votre canal de publication',
    channelStores:
      'Vérifiez les exigences de fichier des librairies comme Kobo, Google Play Livres et Apple Books, ou de votre éditeur. Ces boutons téléchargent vos fichiers ; ils ne les envoient à aucune librairie.',
    channelRole: 'Tomewright prépare vos fichiers. Il ne vend ni n’héberge votre livre : c’est vous qui choisissez comment et où le publier.',
    guide: 'Lire le guide de publication',
  },
  ru: {
    heading: 'Подготовка к публикации',
    intro: 'Скачайте рукопись, отправьте её издателю или опубликуйте через выбранный канал.',
    docx: 'Скачать Word',
    docxManuscript: 'Скачать Word — формат рукописи',
    epub: 'Скачать ePub',
    pdf: 'Сохранить как PDF',
    md: 'Скачать Markdown',
    pdfHint: 'Чтобы получить PDF, выберите «Сохранить как PDF» в окне печати браузера.',
    failed: 'Не удалось подготовить файл. Попробуйте ещё раз — ваш черновик в сохранности.',
    channelHeading: 'Выберите канал публикации',
    channelStores:
      'Проверьте требования к файлам в магазинах вроде Kobo, Google Play Книги и Apple Books или у своего издателя. Эти кнопки только скачивают файлы и никуда их не отправляют.',
    channelRole: 'Tomewright готовит ваши файлы. Он не продаёт и не размещает вашу книгу — как и где её публиковать, решаете вы.',
    guide: 'Читать руководство по публикации',
  },
  ja: {
    heading: '出版の準備',
    intro: '原稿をダウンロードして出版社に送るか、お好みの方法で出版しましょう。',
    docx: 'Word をダウンロード',
    docxManuscript: 'Word をダウンロード — 原稿書式',
    epub: 'ePub をダウンロード',
    pdf: 'PDF として保存',
    md: 'Markdown をダウンロード',
    pdfHint: 'PDF にするには、ブラウザーの印刷画面で「PDF に保存」を選んでください。',
    failed: 'ファイルを作成できませんでした。もう一度お試しください。下書きは無事です。',
    channelHeading: '出版の方法を選ぶ',
    channelStores:
      'Kobo、Google Play ブックス、Apple Books などのストアや出版社のファイル要件を確認してください。これらのボタンはファイルをダウンロードするだけで、ストアへの提出は行いません。',
    channelRole: 'Tomewright はファイルを用意するだけで、本の販売や公開は行いません。どこでどのように出版するかはあなたが決めます。',
    guide: '出版ガイドを読む',
  },
};
