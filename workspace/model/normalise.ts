// Reading a stored Workspace: fill in what older records lack, and salvage what
// can be read from a damaged one instead of throwing it away.
import { isUiLanguage } from '../i18n/languages';
import { todayStamp } from './helpers';
import { historyOfList, readHistory } from './history';
import { without } from './records';
import { chapterTarget } from './chapterTargets';
import { migrateTheme } from './theme';
import type { Book, BookItem, ItemVersion, LoadedWorkspace, Settings, Workspace } from './types';

export interface Loaded {
  workspace: LoadedWorkspace;
  /** The stored value could not be taken as it was; it must be kept before it is overwritten. */
  damaged: boolean;
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/**
 * An item as earlier builds kept it, with its whole version list in place, gets
 * a history of those versions instead; they are all written as records of their
 * own by the next save. A history summary that cannot be read is left out: the
 * versions are still read from their records.
 */
function withHistory(raw: Record<string, unknown>): Record<string, unknown> {
  if (Array.isArray(raw.versions)) {
    const { versions, ...rest } = raw;
    const history = historyOfList(versions as ItemVersion[]);
    return history ? { ...rest, history } : rest;
  }
  if (raw.history === undefined) return raw;
  const history = readHistory(raw.history);
  const fresh = freshOf(raw.history);
  if (history && fresh === undefined && !('fresh' in (raw.history as object))) return raw;
  const { history: _dropped, ...rest } = raw;
  if (!history) return rest;
  return { ...rest, history: fresh ? { ...history, fresh } : history };
}

/** Versions taken but not yet written, as a journal keeps them. */
function freshOf(raw: unknown): ItemVersion[] | undefined {
  const fresh = isRecord(raw) ? raw.fresh : undefined;
  if (!Array.isArray(fresh)) return undefined;
  const sound = fresh.filter((v) => isRecord(v) && typeof v.body === 'string' && typeof v.t === 'number' && typeof v.key === 'string');
  return sound.length ? (sound as ItemVersion[]) : undefined;
}

function salvageItem(rawItem: unknown): { item: BookItem | null; damaged: boolean } {
  if (!isRecord(rawItem) || typeof rawItem.id !== 'string') return { item: null, damaged: true };
  let item = withHistory(rawItem) as unknown as BookItem;
  // A target that is no whole number of words in bounds is no target.
  if (item.target !== undefined && chapterTarget(item.target) === undefined) item = without(item, 'target');
  const sound = (item.kind === 'part' || item.kind === 'chapter') && typeof item.title === 'string' && typeof item.body === 'string';
  if (sound) return { item, damaged: false };
  return {
    item: {
      ...item,
      kind: item.kind === 'part' ? 'part' : 'chapter',
      title: typeof item.title === 'string' ? item.title : '',
      body: typeof item.body === 'string' ? item.body : '',
      updated: typeof item.updated === 'number' ? item.updated : 0,
    },
    damaged: true,
  };
}

function salvageBook(raw: unknown): { book: Book | null; damaged: boolean } {
  if (!isRecord(raw) || typeof raw.id !== 'string') return { book: null, damaged: true };
  const book = raw as unknown as Book;
  const rawItems: unknown[] = Array.isArray(book.items) ? book.items : [];
  const items: BookItem[] = [];
  let damaged = !Array.isArray(book.items);
  let reshaped = false;
  for (const rawItem of rawItems) {
    const { item, damaged: bad } = salvageItem(rawItem);
    damaged ||= bad;
    if (item !== rawItem) reshaped = true;
    if (item) items.push(item);
  }
  const contactSound = book.contact === undefined || typeof book.contact === 'string';
  const sound = !damaged && contactSound && typeof book.title === 'string' && typeof book.activeId === 'string';
  if (sound) return { book: reshaped ? { ...book, items } : book, damaged: false };
  return {
    book: {
      ...(contactSound ? book : without(book, 'contact')),
      title: typeof book.title === 'string' ? book.title : '',
      author: typeof book.author === 'string' ? book.author : '',
      created: typeof book.created === 'number' ? book.created : 0,
      items,
      activeId: typeof book.activeId === 'string' ? book.activeId : '',
    },
    damaged: true,
  };
}

function stringList(value: unknown): string[] | null {
  return Array.isArray(value) && value.every((v) => typeof v === 'string') ? value : null;
}

export function normaliseWorkspace(raw: unknown, defaults: LoadedWorkspace, now: number = Date.now()): Loaded {
  if (raw === undefined || raw === null) return { workspace: defaults, damaged: false };
  if (!isRecord(raw)) return { workspace: defaults, damaged: true };
  let damaged = false;

  let books: Book[] = [];
  if (Array.isArray(raw.books)) {
    let reshaped = false;
    for (const entry of raw.books) {
      const { book, damaged: bad } = salvageBook(entry);
      damaged ||= bad;
      if (book !== entry) reshaped = true;
      if (book) books.push(book);
    }
    if (!reshaped) books = raw.books as Book[];
  } else if (raw.books !== undefined) {
    damaged = true;
  }

  let activeBookId = raw.activeBookId;
  if (activeBookId !== null && typeof activeBookId !== 'string') {
    if (activeBookId !== undefined) damaged = true;
    activeBookId = null;
  }

  const storedSettings = isRecord(raw.settings) ? (raw.settings as Partial<Settings>) : {};
  const settings: Settings = { ...defaults.settings, ...storedSettings };
  settings.theme = migrateTheme(settings.theme);
  if (!isUiLanguage(settings.lang)) settings.lang = defaults.settings.lang;

  const today = todayStamp(now);
  const daily =
    isRecord(raw.daily) && raw.daily.date === today && typeof raw.daily.words === 'number'
      ? (raw.daily as unknown as Workspace['daily'])
      : { date: today, words: 0 };

  const deletedBooks = stringList(raw.deletedBooks);
  const driveTrash = stringList(raw.driveTrash);
  const driveGone = stringList(raw.driveGone);
  const takenBookDeletions = stringList(raw.takenBookDeletions);
  if ((raw.deletedBooks !== undefined && !deletedBooks) || (raw.driveTrash !== undefined && !driveTrash)) damaged = true;

  return {
    workspace: {
      books,
      activeBookId: activeBookId as string | null,
      settings,
      daily,
      deletedBooks: deletedBooks ?? [],
      owner: typeof raw.owner === 'string' ? raw.owner : null,
      driveTrash: driveTrash ?? [],
      driveGone: driveGone ?? [],
      takenBookDeletions: takenBookDeletions ?? [],
    },
    damaged,
  };
}
