// The names the mirror gives its Drive files and folders. Names are only for
// the writer browsing Drive: the mirror finds its files by app properties.
import { displayTitle } from '../../model/helpers';
import type { Book, BookItem, MediaRef, ShelfBook } from '../../model/types';

/** Drive shows long names badly and other systems cut them; the title's start is enough. */
const NAME_LENGTH = 60;
const FORBIDDEN = /[\\/:*?"<>|\u0000-\u001f]/g;

export function sanitizeFileName(text: string): string {
  return text.replace(FORBIDDEN, ' ').replace(/\s+/g, ' ').trim().slice(0, NAME_LENGTH);
}

/** A chapter-kind item's 1-based place among the book's chapter-kind items, at least two digits. */
export function positionNumber(place: number): string {
  return place < 10 ? `0${place}` : String(place);
}

/**
 * Position numbers of every chapter-kind item, copies included: the live ones
 * first, in order, then the trashed ones. Each device's trash may hold items
 * the others no longer have (deleted elsewhere), so numbering them in line
 * would give the devices of one account different names for the same files,
 * and each pass of each device would rename them back.
 */
export function positionsOf(book: ShelfBook): Map<string, string> {
  const places = new Map<string, string>();
  const chapters = book.items.filter((item) => item.kind === 'chapter');
  for (const item of [...chapters.filter((i) => i.trashed === undefined), ...chapters.filter((i) => i.trashed !== undefined)])
    places.set(item.id, positionNumber(places.size + 1));
  return places;
}

export function chapterFileName(item: BookItem, position: string): string {
  const name = sanitizeFileName(displayTitle(item, '')) || 'bolum';
  const copy = item.title === '__conflict__' ? ' (çakışan kopya)' : '';
  return `${position}-${name}${copy}.md`;
}

export function narrationFileName(audio: Pick<MediaRef, 'name'>, position: string): string {
  const dot = audio.name.lastIndexOf('.');
  const hasExtension = dot >= 0 && !audio.name.slice(dot + 1).includes('.');
  const base = hasExtension ? audio.name.slice(0, dot) : audio.name;
  const extension = hasExtension ? audio.name.slice(dot) : '';
  return `${position}-${sanitizeFileName(base)}${extension}`;
}

export function bookFolderName(book: Pick<Book, 'title'>): string {
  return sanitizeFileName(book.title) || 'Kitap';
}

const HEADING = /^#{1,6}\s/;

/** A text of nothing but headings and blank lines gives way to any other text. */
export function isHeadingsOnly(text: string): boolean {
  return text.split('\n').every((line) => {
    const trimmed = line.trim();
    return trimmed === '' || HEADING.test(trimmed);
  });
}
