// The book as one HTML document for the browser's print dialog, every section on
// a page of its own. Formulas are left to the browser's own MathML support.
import type { Book } from '../../model/types';
import { direction, exportLanguage } from './bookLanguage';
import { renderSection } from './renderSection';
import { hasText, sectionList } from './sections';
import { escapeXml } from './xmlText';

export const PRINT_STYLE =
  "body{font-family:Georgia,'Iowan Old Style',serif;line-height:1.7;max-width:40rem;margin:2rem auto;padding:0 1rem}" +
  'h1,h2,h3{line-height:1.25}blockquote{border-left:3px solid #ccc;margin-left:0;padding-left:1rem;color:#555}section{break-before:page}';

export async function printDocument(book: Book): Promise<string> {
  const language = exportLanguage(book);
  const titleBlock = `<h1>${escapeXml(book.title)}</h1>` + (book.author ? `<p><em>${escapeXml(book.author)}</em></p>` : '');
  let sections = '';
  // A section without text would be a blank page between two others.
  for (const section of sectionList(book).filter(hasText)) sections += `\n<section>${await renderSection(section.md)}</section>`;
  return (
    `<!doctype html><html lang="${language.tag}" dir="${direction(language)}"><head><meta charset="utf-8">` +
    `<title>${escapeXml(book.title)}</title><style>${PRINT_STYLE}</style></head><body>${titleBlock}${sections}</body></html>`
  );
}
