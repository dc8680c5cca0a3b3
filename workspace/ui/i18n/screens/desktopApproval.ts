// Texts of the desktop sign-in: the browser hand-off and the approval dialog, in every interface language.
import type { ScreenTable } from '../../../i18n/translate';

export interface DesktopApprovalTexts {
  title: string;
  ask: string;
  /** "{port}" stands for the port the desktop program listens on. */
  where: string;
  approve: string;
  cancel: string;
  done: string;
  signInFirst: string;
  browser: string;
  waiting: string;
  /** Desktop window, while it waits: the code the browser will show. */
  compareHere: string;
  /** Approval page: the code the desktop window should show. */
  compareThere: string;
  /** Approval page: the writer's check that both codes are the same. */
  sameCode: string;
}

export const desktopApprovalTexts: ScreenTable<DesktopApprovalTexts> = {
  en: {
    title: 'Desktop app',
    ask: 'The Tomewright desktop app wants to sign in with this account. Approve only if you started this.',
    where: 'The approval goes to the program listening on this computer at port {port}.',
    approve: 'Approve',
    cancel: 'Cancel',
    done: 'You are back in the desktop app; you can close this tab.',
    signInFirst: 'Sign in first; then you will approve the desktop app.',
    browser: 'Sign-in opens in your browser. Sign in there with your passkey or Google as usual, then approve.',
    waiting: 'Waiting for approval in the browser…',
    compareHere: 'The browser shows a code too. Approve there only if it is this one:',
    compareThere: 'The desktop app shows a code while it waits. Approve only if it is this one:',
    sameCode: 'The desktop app shows this same code',
  },
  tr: {
    title: 'Masaüstü uygulaması',
    ask: 'Tomewright masaüstü uygulaması bu hesapla giriş yapmak istiyor. Bu isteği siz başlattıysanız onaylayın.',
    where: 'Onay bu bilgisayarda {port} numaralı bağlantı noktasını dinleyen programa gider.',
    approve: 'Onayla',
    cancel: 'Vazgeç',
    done: 'Masaüstü uygulamasına döndünüz; bu sekmeyi kapatabilirsiniz.',
    signInFirst: 'Önce giriş yapın; ardından masaüstü uygulamasını onaylayacaksınız.',
    browser: 'Giriş tarayıcıda açılır. Orada her zamanki gibi Passkey ya da Google ile giriş yapıp onaylayın.',
    waiting: 'Tarayıcıda onay bekleniyor…',
    compareHere: 'Tarayıcı da bir kod gösterir. Orada yalnızca bu kodu görürseniz onaylayın:',
    compareThere: 'Masaüstü uygulaması beklerken bir kod gösterir. Yalnızca bu kodsa onaylayın:',
    sameCode: 'Masaüstü uygulaması da bu kodu gösteriyor',
  },
  ar: {
    title: 'تطبيق سطح المكتب',
    ask: 'يريد تطبيق Tomewright لسطح المكتب تسجيل الدخول بهذا الحساب. وافق فقط إن كنت أنت من بدأ ذلك.',
    where: 'تذهب الموافقة إلى البرنامج الذي ينتظر على هذا الحاسوب عند المنفذ {port}.',
    approve: 'موافقة',
    cancel: 'إلغاء',
    done: 'عدت إلى تطبيق سطح المكتب؛ يمكنك إغلاق هذا التبويب.',
    signInFirst: 'سجّل الدخول أولًا؛ ثم توافق على تطبيق سطح المكتب.',
    browser: 'يُفتح تسجيل الدخول في متصفحك. سجّل الدخول هناك بمفتاح المرور أو بحساب Google كالمعتاد، ثم وافق.',
    waiting: 'في انتظار الموافقة في المتصفح…',
    compareHere: 'يعرض المتصفح رمزًا أيضًا. لا توافق هناك إلا إن كان هذا الرمز:',
    compareThere: 'يعرض تطبيق سطح المكتب رمزًا وهو ينتظر. لا توافق إلا إن كان هذا الرمز:',
    sameCode: 'يعرض تطبيق سطح المكتب هذا الرمز نفسه',
  },
  ota: {
    title: 'ماصه اوستی اویغولامه‌سی',
    ask: 'Tomewright ماصه اوستی اویغولامه‌سی بو حسابله گیریش یاپمق ایستییور. بو طلبی سز باشلاتدیڭز ایسه تصدیق ایدڭ.',
    where: 'تصدیق بو بلگیسایارده {port} نومرولی بغلانتی نقطه‌سنی دیڭله‌ین پروغرامه گیدر.',
    approve: 'تصدیق ایت',
    cancel: 'واز گچ',
    done: 'ماصه اوستی اویغولامه‌سنه دوندیڭز؛ بو سکمه‌یی قپایه‌بیلیرسڭز.',
    signInFirst: 'اول گیریش یاپڭ؛ صوڭره ماصه اوستی اویغولامه‌سنی تصدیق ایده‌جکسڭز.',
    browser: 'گیریش طارایجیده آچیلیر. اوراده هر زمانکی گبی Passkey یاخود Google ایله گیریش یاپوب تصدیق ایدڭ.',
    waiting: 'طارایجیده تصدیق بکلنییور…',
    compareHere: 'طارایجی ده بر رمز گوستریر. اوراده یالڭز بو رمزی گورورسڭز تصدیق ایدڭ:',
    compareThere: 'ماصه اوستی اویغولامه‌سی بکلرکن بر رمز گوستریر. یالڭز بو رمز ایسه تصدیق ایدڭ:',
    sameCode: 'ماصه اوستی اویغولامه‌سی ده عینی بو رمزی گوستریور',
  },
  ku: {
    title: 'Sepana sermaseyê',
    ask: 'Sepana sermaseyê ya Tomewright dixwaze bi vî hesabî têkeve. Tenê bipejirîne heke te dest pê kiribe.',
    where: 'Pejirandin diçe bernameya ku li ser vê komputerê li porta {port} guhdarî dike.',
    approve: 'Bipejirîne',
    cancel: 'Betal bike',
    done: 'Tu vegeriyayî sepana sermaseyê; tu dikarî vê tabê bigirî.',
    signInFirst: 'Pêşî têkeve; paşê tu yê sepana sermaseyê bipejirînî.',
    browser: 'Têketin di geroka te de vedibe. Li wir wekî her car bi passkey an Google têkeve, paşê bipejirîne.',
    waiting: 'Li benda pejirandinê di gerokê de…',
    compareHere: 'Gerok jî kodekê nîşan dide. Li wir tenê bipejirîne heke ew ev kod be:',
    compareThere: 'Sepana sermaseyê dema li bendê ye kodekê nîşan dide. Tenê bipejirîne heke ew ev kod be:',
    sameCode: 'Sepana sermaseyê jî heman kodê nîşan dide',
  },
  de: {
    title: 'Desktop-App',
    ask: 'Die Tomewright-Desktop-App möchte sich mit diesem Konto anmelden. Bestätigen Sie nur, wenn Sie das selbst gestartet haben.',
    where: 'Die Bestätigung geht an das Programm, das auf diesem Computer an Port {port} wartet.',
    approve: 'Bestätigen',
    cancel: 'Abbrechen',
    done: 'Sie sind zurück in der Desktop-App; Sie können diesen Tab schließen.',
    signInFirst: 'Melden Sie sich zuerst an; danach bestätigen Sie die Desktop-App.',
    browser: 'Die Anmeldung öffnet sich in Ihrem Browser. Melden Sie sich dort wie gewohnt mit Passkey oder Google an und bestätigen Sie.',
    waiting: 'Warte auf die Bestätigung im Browser …',
    compareHere: 'Auch der Browser zeigt einen Code. Bestätigen Sie dort nur, wenn es dieser ist:',
    compareThere: 'Die Desktop-App zeigt einen Code, während sie wartet. Bestätigen Sie nur, wenn es dieser ist:',
    sameCode: 'Die Desktop-App zeigt genau diesen Code',
  },
  fr: {
    title: 'Application de bureau',
    ask: 'L’application de bureau Tomewright souhaite se connecter avec ce compte. N’approuvez que si vous êtes à l’origine de cette demande.',
    where: 'L’approbation va au programme qui écoute sur cet ordinateur au port {port}.',
    approve: 'Approuver',
    cancel: 'Annuler',
    done: 'Vous êtes de retour dans l’application de bureau ; vous pouvez fermer cet onglet.',
    signInFirst: 'Connectez-vous d’abord ; vous approuverez ensuite l’application de bureau.',
    browser: 'La connexion s’ouvre dans votre navigateur. Connectez-vous-y comme d’habitude avec votre clé d’accès ou Google, puis approuvez.',
    waiting: 'En attente de l’approbation dans le navigateur…',
    compareHere: 'Le navigateur affiche lui aussi un code. N’y approuvez que si c’est celui-ci :',
    compareThere: 'L’application de bureau affiche un code pendant qu’elle attend. N’approuvez que si c’est celui-ci :',
    sameCode: 'L’application de bureau affiche ce même code',
  },
  ru: {
    title: 'Настольное приложение',
    ask: 'Настольное приложение Tomewright хочет войти с этой учётной записью. Подтверждайте, только если вы сами начали вход.',
    where: 'Подтверждение уйдёт программе, которая ждёт на этом компьютере на порту {port}.',
    approve: 'Подтвердить',
    cancel: 'Отмена',
    done: 'Вы вернулись в настольное приложение; эту вкладку можно закрыть.',
    signInFirst: 'Сначала войдите; затем вы подтвердите настольное приложение.',
    browser: 'Вход откроется в браузере. Войдите там, как обычно, с ключом доступа или через Google и подтвердите.',
    waiting: 'Ожидание подтверждения в браузере…',
    compareHere: 'Браузер тоже покажет код. Подтверждайте там, только если это этот код:',
    compareThere: 'Настольное приложение показывает код, пока ждёт. Подтверждайте, только если это этот код:',
    sameCode: 'Настольное приложение показывает этот же код',
  },
  ja: {
    title: 'デスクトップアプリ',
    ask: 'Tomewright デスクトップアプリがこのアカウントでサインインしようとしています。ご自分で始めた場合にのみ承認してください。',
    where: '承認は、このコンピューターのポート {port} で待っているプログラムに送られます。',
    approve: '承認',
    cancel: 'キャンセル',
    done: 'デスクトップアプリに戻りました。このタブは閉じてかまいません。',
    signInFirst: '先にサインインしてください。そのあとでデスクトップアプリを承認します。',
    browser: 'サインインはブラウザーで開きます。いつものようにパスキーか Google でサインインし、承認してください。',
    waiting: 'ブラウザーでの承認を待っています…',
    compareHere: 'ブラウザーにもコードが表示されます。このコードのときだけ承認してください:',
    compareThere: 'デスクトップアプリは待っている間コードを表示します。このコードのときだけ承認してください:',
    sameCode: 'デスクトップアプリにも同じコードが表示されている',
  },
};
