// Reading a chosen manuscript file into a title and the texts of its chapters.
import { normaliseLineEnds, splitChapters } from './chunks';
import { ImportError, IMPORT_EXTENSIONS, MAX_FILE_BYTES } from './limits';
import { readOwnMarkdown, type OutlineEntry } from './ownMarkdown';
import { readDocx, type ParseXml } from './readDocx';

export interface ImportResult {
  title: string;
  chunks: string[];
  /** From a Markdown file of our own export: the book's author, language and whole outline. */
  author?: string;
  lang?: string;
  outline?: OutlineEntry[];
}

export interface ChosenFile {
  name: string;
  size: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

export function extensionOf(name: string): string {
  return name.slice(name.lastIndexOf('.') + 1).toLowerCase();
}

export function titleOf(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.slice(0, dot);
}

/** Fails with an ImportError; nothing here touches the library. */
export async function importFile(file: ChosenFile, parse?: ParseXml): Promise<ImportResult> {
  if (file.size > MAX_FILE_BYTES) throw new ImportError('file_limit');
  const extension = extensionOf(file.name);
  if (!(IMPORT_EXTENSIONS as readonly string[]).includes(extension)) throw new ImportError('unsupported_format');
  const bytes = new Uint8Array(await file.arrayBuffer());
  // The stated size may differ from what is actually read.
  if (bytes.byteLength > MAX_FILE_BYTES) throw new ImportError('file_limit');
  const text = extension === 'docx' ? readDocx(bytes, parse) : new TextDecoder('utf-8').decode(bytes);
  if (!/\S/u.test(text)) throw new ImportError('empty_document');
  const normalised = normaliseLineEnds(text.replace(/^\ufeff/u, ''));
  const own = extension === 'md' ? readOwnMarkdown(normalised) : null;
  if (own && own.outline.some((entry) => entry.kind !== 'part')) {
    const result: ImportResult = { title: own.title || titleOf(file.name), chunks: [], outline: own.outline };
    if (own.author) result.author = own.author;
    if (own.lang) result.lang = own.lang;
    return result;
  }
  return { title: titleOf(file.name), chunks: splitChapters(normalised) };
}
