// The chapter documents: one per section that has any text, numbered from 1.
import type { ExportSection } from '../sections';

export interface ChapterDocument {
  id: string;
  file: string;
  title: string;
  label: string;
  /** Manifest properties a reader needs to know of: MathML, players fed from the web. */
  properties: string[];
}

export function chapterDocument(section: ExportSection, n: number, bookTitle: string, properties: string[] = []): ChapterDocument {
  return {
    id: `s${n}`,
    file: `s${String(n).padStart(3, '0')}.xhtml`,
    // A title of spaces alone is no title to a reader.
    title: section.title.trim() ? section.title : bookTitle,
    label: section.title.trim() ? section.title : String(n),
    properties,
  };
}
