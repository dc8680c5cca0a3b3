// Texts of the library's import button and its one failure message.
import type { UiLanguage } from '../../../i18n/languages';

export interface ImporterTexts {
  button: string;
  failed: string;
}

export const importerTexts: Record<UiLanguage, ImporterTexts> = {
  en: { button: 'Import', failed: 'Could not import. Choose Markdown, plain text or Word (up to 10 MB).' },
  tr: { button: 'İçe aktar', failed: 'Dosya alınamadı. Markdown, düz metin veya Word dosyası seç (en fazla 10 MB).' },
  ota: { button: 'ايچرى آل', failed: 'دوسيه آلينامادى. Markdown، ساده متن ياخود Word دوسيه‌سى سچ (اڭ چوق 10 MB).' },
  ku: { button: 'Têxe hundir', failed: 'Nehat têxistin. Pelek Markdown, nivîsa sade an Word hilbijêre (herî zêde 10 MB).' },
  ar: { button: 'استيراد', failed: 'تعذّر الاستيراد. اختر ملف Markdown أو نص عادي أو Word (بحد أقصى 10 ميغابايت).' },
  de: { button: 'Importieren', failed: 'Import fehlgeschlagen. Wähle eine Markdown-, Text- oder Word-Datei (bis 10 MB).' },
  fr: { button: 'Importer', failed: 'Import impossible. Choisissez un fichier Markdown, texte brut ou Word (10 Mo maximum).' },
  ru: { button: 'Импорт', failed: 'Не удалось импортировать. Выберите файл Markdown, обычный текст или Word (до 10 МБ).' },
  ja: { button: 'インポート', failed: '読み込めませんでした。Markdown、テキスト、Word のいずれかのファイルを選んでください（10 MB まで）。' },
};
