// Opening built-in content as a new book: both roads wait for the template words
// they need, which arrive on first use.
import { sampleBook } from '../../model/sampleBook';
import { loadTemplateTexts, sampleAuthorLine, sampleForTemplate, templateTexts, type SampleWork } from '../../model/templates';
import { workspaceStore } from '../../model/workspace';
import { screenTexts } from '../../i18n/translate';
import { libraryTexts } from '../i18n/screens/library';

/**
 * A sample copy is a Turkish book; only the author line under its title follows the
 * interface. It opens at once when the Turkish words are here (the sample shelf asks
 * for them as it appears), else as soon as they arrive.
 */
export function openSampleCopy(sample: SampleWork, lang: string): Promise<void> {
  const open = () => {
    const author = sampleAuthorLine(sample, screenTexts(lang, libraryTexts).kinds);
    workspaceStore.getState().addWholeBook(sampleBook(workspaceStore.getState(), sample, author));
  };
  if (templateTexts('tr')) return Promise.resolve(open());
  return loadTemplateTexts('tr').then(open);
}

/** Shows the template dialog once the language's words are here, so it opens whole; on a failed fetch it opens to say so. */
export function openTemplateDialog(lang: string, show: () => void): Promise<void> {
  if (templateTexts(lang)) return Promise.resolve(show());
  return loadTemplateTexts(lang).then(show, show);
}

/**
 * Turkish and English writers get the sample that stands for a template, as the
 * samples speak to them; every other language gets the template in its own words.
 */
export async function chooseTemplate(id: string, lang: string): Promise<void> {
  const sample = lang === 'tr' || lang === 'en' ? sampleForTemplate(id) : undefined;
  if (sample) return openSampleCopy(sample, lang);
  await loadTemplateTexts(lang);
  workspaceStore.getState().addBook(id);
}
