// The first page: the title and the author, and in the manuscript preset the
// author's name and contact lines at the top left, the approximate length at
// the top right, and the title centred half-way down.
import { paragraphXml, textRun } from './runs';
import { TEXT_WIDTH, type DocxPreset } from './styles';

export interface TitlePageDetails {
  title: string;
  author: string;
  /** Lines under the author's name: address, e-mail, telephone, agent. */
  contact: string[];
  /** The length as the page states it ("about 80,000 words"). */
  length: string;
}

/**
 * The book's contact lines as the title page shows them: without blank lines,
 * and without a first line that only repeats the author's name above them.
 */
export function contactLines(contact: string | undefined, author: string): string[] {
  const lines = (contact ?? '').split(/\r?\n|\r/).map((line) => line.trim()).filter((line) => line !== '');
  return lines[0]?.toLocaleLowerCase() === author.toLocaleLowerCase() ? lines.slice(1) : lines;
}

/** Manuscripts state their length rounded: to the thousand, or to the hundred for a short piece. */
export function roundedWords(count: number): number {
  if (count >= 1000) return Math.round(count / 1000) * 1000;
  return Math.max(count > 0 ? 100 : 0, Math.round(count / 100) * 100);
}

export function titlePage(preset: DocxPreset, { title, author, contact, length }: TitlePageDetails, rtl: boolean): string[] {
  const run = (text: string) => textRun(text, {}, rtl);
  if (preset === 'standard') {
    return [paragraphXml(run(title), { style: 'Title' }, rtl), ...(author ? [paragraphXml(run(author), { style: 'Subtitle' }, rtl)] : [])];
  }
  return [
    paragraphXml(run(author) + '<w:r><w:tab/></w:r>' + run(length), { style: 'ContactBlock', rightTab: TEXT_WIDTH }, rtl),
    ...contact.map((line) => paragraphXml(run(line), { style: 'ContactBlock' }, rtl)),
    paragraphXml(run(title), { style: 'Title' }, rtl),
    ...(author ? [paragraphXml(run(author), { style: 'Subtitle' }, rtl)] : []),
  ];
}

/** Surname / short title / page: the running head of every page after the first. */
export function runningHead(title: string, author: string, rtl: boolean): string {
  const surname = author.trim().split(/\s+/).pop() ?? '';
  const words = title.trim().split(/\s+/);
  let short = '';
  for (const word of words) {
    if (short && (short + ' ' + word).length > 30) break;
    short = short ? `${short} ${word}` : word;
  }
  const head = [surname, short].filter((part) => part !== '').join(' / ');
  const page =
    '<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r>' +
    '<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>2</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>';
  return paragraphXml(textRun(head ? `${head} / ` : '', {}, rtl) + page, { style: 'Header' }, rtl);
}
