// Texts of the writing screen that the main table does not hold.
import type { ScreenTable } from '../../../i18n/translate';

export interface BookWorkspaceTexts {
  /** The account button's answer until sign-in arrives in this version. */
  accountSoon: string;
  tabs: string;
}

export const bookWorkspaceTexts: ScreenTable<BookWorkspaceTexts> = {
  en: {
    accountSoon: 'Accounts and sync are not available in this version yet.',
    tabs: 'Side panel',
  },
  tr: {
    accountSoon: 'Hesap ve eşitleme bu sürümde henüz yok.',
    tabs: 'Yan panel',
  },
  de: {
    accountSoon: 'Konten und Synchronisierung gibt es in dieser Version noch nicht.',
    tabs: 'Seitenleiste',
  },
  fr: {
    accountSoon: 'Les comptes et la synchronisation ne sont pas encore disponibles dans cette version.',
    tabs: 'Panneau latéral',
  },
  ru: {
    accountSoon: 'Учётные записи и синхронизация в этой версии пока недоступны.',
    tabs: 'Боковая панель',
  },
  ja: {
    accountSoon: 'このバージョンでは、アカウントと同期はまだ使えません。',
    tabs: 'サイドパネル',
  },
  ar: {
    accountSoon: 'الحسابات والمزامنة غير متاحة في هذا الإصدار بعد.',
    tabs: 'اللوحة الجانبية',
  },
};
