// Texts of the desktop sign-in: the browser hand-off and the approval dialog; Turkish and English only.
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
};
