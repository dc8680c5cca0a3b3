// The one road every export takes: narrow the book to the scope, make the file,
// hand it over. The book itself is never changed.
import type { MediaStore } from '../../model/media';
import type { Book } from '../../model/types';
import { writeDocx } from './docx/writeDocx';
import type { ToJpeg } from './epub/cover';
import { writeEpub } from './epub/writeEpub';
import { fileName } from './fileName';
import { handOver } from './handOver';
import { markdownOutput } from './markdownOutput';
import { printDocument } from './printDocument';
import { printInFrame } from './printFrame';
import { selectScope, type ExportScope } from './scope';

/** `docx-manuscript` is the Word file in the standard manuscript format. */
export type ExportFormat = 'docx' | 'docx-manuscript' | 'epub' | 'pdf' | 'md';

export const FILE_TYPES = {
  docx: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  epub: 'application/epub+zip',
  md: 'text/markdown',
} as const;

export interface ExportEnvironment {
  media: Pick<MediaStore, 'get'>;
  doc?: Document;
  toJpeg?: ToJpeg;
  /** The title an e-book or Word file of an untitled book carries, in the writer's interface language. */
  untitled?: string;
  /** The manuscript's length line, given the rounded word count ("about 80,000 words"). */
  lengthText?: (words: string) => string;
}

/** Any format other than the two Word presets, PDF and Markdown is written as EPUB. */
export async function exportBook(
  book: Book,
  format: ExportFormat | string,
  scope: ExportScope = 'book',
  notesTitle: string | undefined,
  { media, doc = document, toJpeg, untitled, lengthText }: ExportEnvironment,
): Promise<void> {
  const narrowed = selectScope(book, scope, notesTitle);
  if (format === 'pdf') {
    printInFrame(await printDocument(narrowed), doc);
  } else if (format === 'md') {
    handOver(markdownOutput(narrowed), fileName(narrowed.title, 'md'), FILE_TYPES.md, doc);
  } else if (format === 'docx' || format === 'docx-manuscript') {
    const preset = format === 'docx' ? 'standard' : 'manuscript';
    handOver(await writeDocx(narrowed, { preset, lengthText, untitled }), fileName(narrowed.title, 'docx'), FILE_TYPES.docx, doc);
  } else {
    handOver(await writeEpub(narrowed, { media, toJpeg, untitled }), fileName(narrowed.title, 'epub'), FILE_TYPES.epub, doc);
  }
}
