// Reading a stored Workspace: fill in what older records lack, and salvage what
// can be read from a damaged one instead of throwing it away.
import { isUiLanguage } from '../i18n/languages';
import { todayStamp } from './helpers';
import { without } from './records';
import { migrateTheme } from './theme';
import type { Book, BookItem, Settings, Workspace } from './types';

export interface Loaded {
  workspace: Workspace;
  /** The stored value could not be taken as it was; it must be kept before it is overwritten. */
  damaged: boolean;
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

function salvageItem(raw: unknown): BookItem | null {
  if (!isRecord(raw) || typeof raw.id !== 'string') return null;
  const item = raw as unknown as BookItem;
  const sound =
    (item.kind === 'part' || item.kind === 'chapter') &&
    typeof item.title === 'string' &&
    typeof item.body === 'string' &&
    Array.isArray(item.versions);
  if (sound) return item;
  return {
    ...item,
    kind: item.kind === 'part' ? 'part' : 'chapter',
    title: typeof item.title === 'string' ? item.title : '',
    body: typeof item.body === 'string' ? item.body : '',
    updated: typeof item.updated === 'number' ? item.updated : 0,
    versions: Array.isArray(item.versions) ? item.versions : [],
  };
}

function salvageBook(raw: unknown): { book: Book | null; damaged: boolean } {
  if (!isRecord(raw) || typeof raw.id !== 'string') return { book: null, damaged: true };
  const book = raw as unknown as Book;
  const rawItems: unknown[] = Array.isArray(book.items) ? book.items : [];
  const items: BookItem[] = [];
  let damaged = !Array.isArray(book.items);
  for (const rawItem of rawItems) {
    const item = salvageItem(rawItem);
    if (item !== rawItem) damaged = true;
    if (item) items.push(item);
  }
  const contactSound = book.contact === undefined || typeof book.contact === 'string';
  const sound = !damaged && contactSound && typeof book.title === 'string' && typeof book.activeId === 'string';
  if (sound) return { book, damaged: false };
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

export function normaliseWorkspace(raw: unknown, defaults: Workspace, now: number = Date.now()): Loaded {
  if (raw === undefined || raw === null) return { workspace: defaults, damaged: false };
  if (!isRecord(raw)) return { workspace: defaults, damaged: true };
  let damaged = false;

  let books: Book[] = [];
  if (Array.isArray(raw.books)) {
    for (const entry of raw.books) {
      const { book, damaged: bad } = salvageBook(entry);
      damaged ||= bad;
      if (book) books.push(book);
    }
    if (!damaged) books = raw.books as Book[];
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
    },
    damaged,
  };
}
