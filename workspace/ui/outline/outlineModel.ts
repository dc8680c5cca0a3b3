// The outline of a book as rows: depth, numbering and children found in one walk
// over the items, once per items list; folding and search only pick from it.
import { displayTitle, isNoteOrPlan, isPlan } from '../../model/helpers';
import { trashedHeads } from '../../model/itemUnits';
import type { Book, BookItem } from '../../model/types';

export type RowKind = 'part' | 'chapter' | 'scene' | 'copy';

export interface OutlineRow {
  item: BookItem;
  kind: RowKind;
  /** Depth inside its part: parts 0, chapters 0 or 1, scenes 1 or 2. */
  depth: 0 | 1 | 2;
  /** Number of a manuscript chapter that is neither a scene nor a conflict copy. */
  number?: number;
  /** A part, or a chapter whose very next item is a scene. */
  hasChildren: boolean;
  /** The part and chapter above the row, for folding. */
  partId?: string;
  chapterId?: string;
}

export interface Outline {
  rows: OutlineRow[];
  plan?: BookItem;
  notes: BookItem[];
  copies: number;
  /** The trashed units, each by its head: what the trash lists. */
  trashed: BookItem[];
}

const CONFLICT_TITLE = '__conflict__';

function kindOf(item: BookItem): RowKind {
  if (item.kind === 'part') return 'part';
  if (item.level === 2) return 'scene';
  return item.title === CONFLICT_TITLE ? 'copy' : 'chapter';
}

const built = new WeakMap<BookItem[], Outline>();

export function outlineOf(book: Book): Outline {
  const cached = built.get(book.items);
  if (cached) return cached;
  const outline: Outline = { rows: [], notes: [], copies: 0, trashed: trashedHeads(book.items) };
  const live = book.items.filter((item) => {
    if (item.trashed !== undefined) return false;
    if (isNoteOrPlan(item)) {
      if (isPlan(item)) outline.plan ??= item;
      else outline.notes.push(item);
      return false;
    }
    return true;
  });
  let inPart = false;
  let partId: string | undefined;
  let chapterId: string | undefined;
  let number = 0;
  live.forEach((item, index) => {
    const kind = kindOf(item);
    const next = live[index + 1];
    if (kind === 'part') {
      inPart = true;
      partId = item.id;
      chapterId = undefined;
      outline.rows.push({ item, kind, depth: 0, hasChildren: true });
      return;
    }
    if (kind === 'scene') {
      outline.rows.push({ item, kind, depth: inPart ? 2 : 1, hasChildren: false, partId, chapterId });
      return;
    }
    chapterId = item.id;
    if (kind === 'copy') outline.copies++;
    outline.rows.push({
      item,
      kind,
      depth: inPart ? 1 : 0,
      number: kind === 'chapter' ? ++number : undefined,
      hasChildren: next !== undefined && kindOf(next) === 'scene',
      partId,
    });
  });
  built.set(book.items, outline);
  return outline;
}

/** Rows left when folded parts and chapters hide what they hold, and copies unless shown. */
export function visibleRows(outline: Outline, folded: ReadonlySet<string>, copiesShown: boolean): OutlineRow[] {
  return outline.rows.filter((row) => {
    if (row.kind === 'copy' && !copiesShown) return false;
    if (row.kind === 'part') return true;
    if (row.partId !== undefined && folded.has(row.partId)) return false;
    return !(row.kind === 'scene' && row.chapterId !== undefined && folded.has(row.chapterId));
  });
}

/** Lower-cases by the rules of the interface language (Turkish and Azeri dotted i among them). */
export function foldCase(text: string, lang: string): string {
  const locale = lang === 'ota' || lang === 'ku' ? 'tr' : lang;
  try {
    return text.toLocaleLowerCase(locale);
  } catch {
    return text.toLowerCase();
  }
}

/** Chapter-kind rows, folded or not, whose shown name or body holds the search text. */
export function searchRows(outline: Outline, query: string, lang: string): OutlineRow[] {
  const q = foldCase(query.trim(), lang);
  return outline.rows.filter(
    (row) => row.kind !== 'part' && (foldCase(displayTitle(row.item, ''), lang).includes(q) || foldCase(row.item.body, lang).includes(q)),
  );
}

export function searchNotes(outline: Outline, query: string, lang: string): BookItem[] {
  const q = foldCase(query.trim(), lang);
  return outline.notes.filter((note) => foldCase(note.body, lang).includes(q));
}
