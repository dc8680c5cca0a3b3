// Texts of the writing screen that the main table does not hold.
import type { ScreenTable } from '../translate';

export interface BookWorkspaceTexts {
  /** The account button's answer until sign-in arrives in this version. */
  accountSoon: string;
  /** The publish tab's note until exports arrive in this version. */
  exportSoon: string;
  tabs: string;
}

export const bookWorkspaceTexts: ScreenTable<BookWorkspaceTexts> = {
  en: {
    accountSoon: 'Accounts and sync are not available in this version yet.',
    exportSoon: 'Export to EPUB, Word, PDF and Markdown is not available in this version yet. Your text is safe on this device.',
    tabs: 'Side panel',
  },
  tr: {
    accountSoon: 'Hesap ve eşitleme bu sürümde henüz yok.',
    exportSoon: 'EPUB, Word, PDF ve Markdown olarak dışa aktarma bu sürümde henüz yok. Metnin bu cihazda güvende.',
    tabs: 'Yan panel',
  },
  de: {
    accountSoon: 'Konten und Synchronisierung gibt es in dieser Version noch nicht.',
    exportSoon: 'Der Export als EPUB, Word, PDF und Markdown ist in dieser Version noch nicht verfügbar. Dein Text ist auf diesem Gerät sicher.',
    tabs: 'Seitenleiste',
  },
  fr: {
    accountSoon: 'Les comptes et la synchronisation ne sont pas encore disponibles dans cette version.',
    exportSoon: 'L’export en EPUB, Word, PDF et Markdown n’est pas encore disponible dans cette version. Votre texte est en sécurité sur cet appareil.',
    tabs: 'Panneau latéral',
  },
  ru: {
    accountSoon: 'Учётные записи и синхронизация в этой версии пока недоступны.',
    exportSoon: 'Экспорт в EPUB, Word, PDF и Markdown в этой версии пока недоступен. Ваш текст в безопасности на этом устройстве.',
    tabs: 'Боковая панель',
  },
  ja: {
    accountSoon: 'このバージョンでは、アカウントと同期はまだ使えません。',
    exportSoon: 'このバージョンでは、EPUB・Word・PDF・Markdown への書き出しはまだ使えません。テキストはこの端末に安全に保存されています。',
    tabs: 'サイドパネル',
  },
  ar: {
    accountSoon: 'الحسابات والمزامنة غير متاحة في هذا الإصدار بعد.',
    exportSoon: 'التصدير إلى EPUB وWord وPDF وMarkdown غير متاح في هذا الإصدار بعد. نصك في أمان على هذا الجهاز.',
    tabs: 'اللوحة الجانبية',
  },
};
