// What a manuscript import accepts, and the reasons it refuses.

export const MAX_FILE_BYTES = 10_485_760;
export const MAX_DOCUMENT_BYTES = 5_242_880;
export const IMPORT_EXTENSIONS = ['md', 'txt', 'docx'] as const;
export const IMPORT_ACCEPT = '.md,.txt,.docx';

export type ImportErrorCode =
  | 'file_limit'
  | 'unsupported_format'
  | 'document_limit'
  | 'invalid_document'
  | 'empty_document'
  /** The archive itself cannot be read: no directory, bad offsets, broken compressed data. */
  | 'damaged_archive';

export class ImportError extends Error {
  constructor(readonly code: ImportErrorCode) {
    super(code);
    this.name = 'ImportError';
  }
}
