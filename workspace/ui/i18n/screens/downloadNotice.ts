// What the desktop shell's downloads tell the writer: where the file went, or that it could not be saved.
import type { UiLanguage } from '../../../i18n/languages';

export interface DownloadNoticeTexts {
  /** "{name}" and "{folder}" stand for the file's name and its folder. */
  saved: string;
  failed: string;
}

export const downloadNoticeTexts: Record<UiLanguage, DownloadNoticeTexts> = {
  en: {
    saved: 'Saved as “{name}” in {folder}.',
    failed: 'The file could not be saved. Please try again; your draft is safe.',
  },
  tr: {
    saved: '“{name}” adıyla {folder} klasörüne kaydedildi.',
    failed: 'Dosya kaydedilemedi. Yeniden dene; taslağın korunuyor.',
  },
  ota: {
    saved: '«{name}» اسميله {folder} قلاسورينه قيد اولندى.',
    failed: 'دوسيه قيد اولنه‌مدى. تكرار دنه؛ مسوده‌ڭ محفوظدر.',
  },
  ku: {
    saved: 'Wekî “{name}” di {folder} de hat tomarkirin.',
    failed: 'Pel nehat tomarkirin. Dîsa biceribîne; reşnivîsa te parastî ye.',
  },
  ar: {
    saved: 'حُفظ باسم «{name}» في {folder}.',
    failed: 'تعذّر حفظ الملف. حاول مرة أخرى؛ مسودتك في أمان.',
  },
  de: {
    saved: 'Als „{name}“ in {folder} gespeichert.',
    failed: 'Die Datei konnte nicht gespeichert werden. Bitte versuch es noch einmal; dein Entwurf ist sicher.',
  },
  fr: {
    saved: 'Enregistré sous « {name} » dans {folder}.',
    failed: 'Le fichier n’a pas pu être enregistré. Réessayez ; votre brouillon est en sécurité.',
  },
  ru: {
    saved: 'Сохранено как «{name}» в папке {folder}.',
    failed: 'Не удалось сохранить файл. Попробуйте ещё раз — ваш черновик в сохранности.',
  },
  ja: {
    saved: '「{name}」として{folder}に保存しました。',
    failed: 'ファイルを保存できませんでした。もう一度お試しください。下書きは無事です。',
  },
};
