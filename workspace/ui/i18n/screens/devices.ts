// Texts of adding a device, the list of signed-in devices and passkeys, the
// recovery code's warnings and the notice of a device signed out from elsewhere.
import type { ScreenTable } from '../../../i18n/translate';

export interface DeviceTexts {
  anotherDevice: string;
  showCode: string;
  thisDeviceIs: string;
  waiting: string;
  expired: string;
  newCode: string;
  approveNew: string;
  codeField: string;
  next: string;
  asking: string;
  approve: string;
  cancel: string;
  approved: string;
  unknownCode: string;
  devices: string;
  current: string;
  lastSeen: string;
  signOut: string;
  passkeys: string;
  added: string;
  freshCode: string;
  noPasskey: string;
  recoverWarn: string;
  oldCodeVoid: string;
  endedRecovery: string;
  endedElsewhere: string;
  endedUnknown: string;
  dismiss: string;
  signInAgain: string;
  deletedElsewhere: string;
}

export const deviceTexts: ScreenTable<DeviceTexts> = {
  en: {
    anotherDevice: 'Sign in with another device',
    showCode: 'On a device where you are signed in, open Account, choose “Approve a new device” and type this code:',
    thisDeviceIs: 'This device',
    waiting: 'Waiting for approval…',
    expired: 'The code expired.',
    newCode: 'Get a new code',
    approveNew: 'Approve a new device',
    codeField: 'Code shown on the new device',
    next: 'Continue',
    asking: 'This device asks to sign in to your account. Approve only if it is yours and you started this:',
    approve: 'Approve',
    cancel: 'Cancel',
    approved: 'Approved. The new device is signing in.',
    unknownCode: 'No device is waiting with this code. Check it, or get a new code on the new device.',
    devices: 'Signed-in devices',
    current: 'This device',
    lastSeen: 'Last seen',
    signOut: 'Sign out',
    passkeys: 'Passkeys',
    added: 'Added',
    freshCode: 'Show a new recovery code',
    noPasskey: 'No passkey was used. If this device has none, sign in with another device or use your recovery code.',
    recoverWarn:
      'The recovery code is the way back when every device is lost. Using it signs out all your other devices and replaces the code with a new one.',
    oldCodeVoid: 'Your previous recovery code no longer works. Keep this new one.',
    endedRecovery:
      'This device was signed out because your recovery code was used on another device. The books shown here are this device’s own, not your account’s. Sign in again to see your account’s books.',
    endedElsewhere:
      'This device was signed out from another device. The books shown here are this device’s own, not your account’s. Sign in again to see your account’s books.',
    endedUnknown:
      'This device was signed out. The books shown here are this device’s own, not your account’s. Sign in again to see your account’s books.',
    dismiss: 'Dismiss',
    signInAgain: 'Sign in again',
    deletedElsewhere: 'Deleted on another device',
  },
  tr: {
    anotherDevice: 'Başka bir cihazla giriş yap',
    showCode: 'Giriş yaptığınız bir cihazda Hesap’ı açın, “Yeni cihazı onayla”yı seçin ve bu kodu yazın:',
    thisDeviceIs: 'Bu cihaz',
    waiting: 'Onay bekleniyor…',
    expired: 'Kodun süresi doldu.',
    newCode: 'Yeni kod al',
    approveNew: 'Yeni cihazı onayla',
    codeField: 'Yeni cihazda görünen kod',
    next: 'Devam',
    asking: 'Bu cihaz hesabınıza giriş yapmak istiyor. Yalnızca sizinse ve bunu siz başlattıysanız onaylayın:',
    approve: 'Onayla',
    cancel: 'Vazgeç',
    approved: 'Onaylandı. Yeni cihaz giriş yapıyor.',
    unknownCode: 'Bu kodla bekleyen bir cihaz yok. Kodu kontrol edin ya da yeni cihazda yeni bir kod alın.',
    devices: 'Giriş yapılmış cihazlar',
    current: 'Bu cihaz',
    lastSeen: 'Son görülme',
    signOut: 'Çıkış yap',
    passkeys: 'Passkey’ler',
    added: 'Eklendi',
    freshCode: 'Yeni kurtarma kodu göster',
    noPasskey: 'Passkey kullanılmadı. Bu cihazda yoksa başka bir cihazla giriş yapın ya da kurtarma kodunuzu kullanın.',
    recoverWarn:
      'Kurtarma kodu, bütün cihazlar kaybolduğunda geri dönüş yoludur. Kullanmak diğer bütün cihazlarınızın oturumunu kapatır ve kodu yenisiyle değiştirir.',
    oldCodeVoid: 'Önceki kurtarma kodunuz artık çalışmıyor. Bu yenisini saklayın.',
    endedRecovery:
      'Kurtarma kodunuz başka bir cihazda kullanıldığı için bu cihazın oturumu kapandı. Burada görünen kitaplar bu cihazındır, hesabınızın değil. Hesabınızın kitaplarını görmek için yeniden giriş yapın.',
    endedElsewhere:
      'Bu cihazın oturumu başka bir cihazdan kapatıldı. Burada görünen kitaplar bu cihazındır, hesabınızın değil. Hesabınızın kitaplarını görmek için yeniden giriş yapın.',
    endedUnknown:
      'Bu cihazın oturumu kapandı. Burada görünen kitaplar bu cihazındır, hesabınızın değil. Hesabınızın kitaplarını görmek için yeniden giriş yapın.',
    dismiss: 'Kapat',
    signInAgain: 'Yeniden giriş yap',
    deletedElsewhere: 'Başka bir cihazda silindi',
  },
  ar: {
    anotherDevice: 'تسجيل الدخول بجهاز آخر',
    showCode: 'على جهاز سجّلت الدخول فيه، افتح الحساب واختر «الموافقة على جهاز جديد» واكتب هذا الرمز:',
    thisDeviceIs: 'هذا الجهاز',
    waiting: 'في انتظار الموافقة…',
    expired: 'انتهت صلاحية الرمز.',
    newCode: 'احصل على رمز جديد',
    approveNew: 'الموافقة على جهاز جديد',
    codeField: 'الرمز الظاهر على الجهاز الجديد',
    next: 'متابعة',
    asking: 'يطلب هذا الجهاز تسجيل الدخول إلى حسابك. وافق فقط إن كان جهازك وأنت من بدأ ذلك:',
    approve: 'موافقة',
    cancel: 'إلغاء',
    approved: 'تمت الموافقة. الجهاز الجديد يسجّل الدخول.',
    unknownCode: 'لا يوجد جهاز ينتظر بهذا الرمز. تحقّق منه، أو احصل على رمز جديد على الجهاز الجديد.',
    devices: 'الأجهزة المسجّل دخولها',
    current: 'هذا الجهاز',
    lastSeen: 'آخر ظهور',
    signOut: 'تسجيل الخروج',
    passkeys: 'مفاتيح المرور',
    added: 'أضيف في',
    freshCode: 'عرض رمز استرداد جديد',
    noPasskey: 'لم يُستخدم أي مفتاح مرور. إن لم يكن على هذا الجهاز مفتاح، سجّل الدخول بجهاز آخر أو استخدم رمز الاسترداد.',
    recoverWarn:
      'رمز الاسترداد هو طريق العودة حين تضيع كل الأجهزة. استخدامه يسجّل خروج كل أجهزتك الأخرى ويستبدل الرمز برمز جديد.',
    oldCodeVoid: 'رمز الاسترداد السابق لم يعد يعمل. احتفظ بهذا الرمز الجديد.',
    endedRecovery:
      'سُجّل خروج هذا الجهاز لأن رمز الاسترداد استُخدم على جهاز آخر. الكتب الظاهرة هنا خاصة بهذا الجهاز، لا بحسابك. سجّل الدخول مجددًا لترى كتب حسابك.',
    endedElsewhere:
      'سُجّل خروج هذا الجهاز من جهاز آخر. الكتب الظاهرة هنا خاصة بهذا الجهاز، لا بحسابك. سجّل الدخول مجددًا لترى كتب حسابك.',
    endedUnknown:
      'سُجّل خروج هذا الجهاز. الكتب الظاهرة هنا خاصة بهذا الجهاز، لا بحسابك. سجّل الدخول مجددًا لترى كتب حسابك.',
    dismiss: 'إغلاق',
    signInAgain: 'سجّل الدخول مجددًا',
    deletedElsewhere: 'حُذف على جهاز آخر',
  },
};
