// The desktop shell saves each download itself, never over a file that is
// there, and then tells the page where the file went or that it failed; the
// writer hears it as a toast naming the file.
import { screenTexts } from '../../i18n/translate';
import { showToast } from '../book/toast';
import { downloadNoticeTexts } from '../i18n/screens/downloadNotice';

/** The event the shell dispatches on the page's window once a download has ended. */
export const DOWNLOAD_EVENT = 'tomewright-download';

export interface DownloadReport {
  saved: boolean;
  name: string;
  folder: string;
}

/** The shell's report, or null for anything else dispatched under that name. */
export function downloadReport(detail: unknown): DownloadReport | null {
  if (typeof detail !== 'object' || detail === null) return null;
  const { saved, name = '', folder = '' } = detail as Record<string, unknown>;
  if (typeof saved !== 'boolean' || typeof name !== 'string' || typeof folder !== 'string') return null;
  return { saved, name, folder };
}

/** Names and folders are isolated, so a Latin file name keeps its order inside right-to-left text. */
const isolate = (text: string) => `\u2068${text}\u2069`;

export function downloadMessage(lang: string, report: DownloadReport): string {
  const texts = screenTexts(lang, downloadNoticeTexts);
  if (!report.saved) return texts.failed;
  return texts.saved.replace('{name}', isolate(report.name)).replace('{folder}', isolate(report.folder));
}

/** Listens for the shell's reports; returns the function that stops listening. */
export function installDownloadNotice(target: Window, lang: () => string, show: (text: string) => void = showToast): () => void {
  const listener = (event: Event) => {
    const report = downloadReport((event as CustomEvent).detail);
    if (report) show(downloadMessage(lang(), report));
  };
  target.addEventListener(DOWNLOAD_EVENT, listener);
  return () => target.removeEventListener(DOWNLOAD_EVENT, listener);
}
