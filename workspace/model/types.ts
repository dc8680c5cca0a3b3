// The records of one owner's Workspace. Records are values: an operation builds
// new records for what it changes and shares everything else.

export type ThemeId = 'light' | 'paper' | 'sepia' | 'pink' | 'graphite' | 'dark' | 'custom';
export type Genre = 'roman' | 'novella' | 'hikaye' | 'diger';

export interface Settings {
  theme: ThemeId | string;
  lang: string;
  focus: boolean;
  typewriter: boolean;
  dailyGoal: number;
  fontSize: number;
  customBg: string;
  customInk: string;
}

export interface DailyCount {
  date: string;
  words: number;
}

export interface DriveFileRef {
  fileId: string;
  version?: string | number;
  [key: string]: unknown;
}

export interface MediaRef {
  id: string;
  name: string;
  type: string;
  size: number;
  up?: boolean;
  drive?: DriveFileRef;
}

export interface ItemVersion {
  t: number;
  body: string;
  label?: 'manual' | 'restore' | 'sync' | 'drive' | string;
  /** Names the version's own stored record; given when the version is taken. */
  key?: string;
}

/**
 * What an item keeps of its history in memory: how many versions of each sort it
 * has and when the newest were taken. The versions themselves are stored in
 * records of their own and read a page at a time (`readVersions`); only those
 * taken since the item was read (`fresh`) are held here until the next start.
 */
export interface ItemHistory {
  /** The writer's own versions (typed here, milestones, restores), of which `auto` were taken automatically. */
  own: number;
  auto: number;
  /** Texts that arrived from another device or from Drive. */
  incoming: number;
  /** Texts that lost a clash; never cut. */
  pinned: number;
  /** When the newest version was taken, and the newest one from elsewhere; 0 for none. */
  newest: number;
  newestIncoming: number;
  /** Versions taken since the item was read, newest first, each with its `key`. */
  fresh?: ItemVersion[];
}

export interface Bookmark {
  item: string;
  pos: number;
}

export interface BookItem {
  id: string;
  kind: 'part' | 'chapter';
  title: string;
  body: string;
  updated: number;
  /** Absent while the item has no versions. */
  history?: ItemHistory;
  level?: number;
  trashed?: number;
  dirty?: boolean;
  seq?: number;
  audio?: MediaRef;
  drive?: { fileId?: string; version?: string | number; hash?: string; [key: string]: unknown };
  /** The words the writer means a chapter to reach; absent when there is no target. */
  target?: number;
}

/** Characters of a book's contact lines at the most: a name, an address, an e-mail, a telephone and an agent, with room to spare. */
export const MAX_CONTACT = 500;

export interface Book {
  /** Absent: a loaded book holds every item's text. */
  cold?: never;
  id: string;
  title: string;
  author: string;
  /** The writer's contact lines (name, address, e-mail, telephone) as typed, for a manuscript's title page. */
  contact?: string;
  genre?: Genre | string;
  lang?: string;
  template?: string;
  created: number;
  items: BookItem[];
  activeId: string;
  cover?: MediaRef;
  mark?: Bookmark;
  trashed?: number;
  /** The book went to the trash or came back from it since the account service last accepted its trash state. */
  trashDirty?: boolean;
  metaDirty?: boolean;
  orderDirty?: boolean;
  remote?: boolean;
  /** When the account service answered that another device deleted the book forever; it waits in this device's trash. */
  goneElsewhere?: number;
  cursor?: number;
  /** The service's epoch that `cursor` and the items' `seq` came from (a restore of the service starts a new one). */
  epoch?: string;
  removed?: { id: string; seq: number }[];
  /**
   * Deletions of `removed` that the service took, the newest few hundred: a
   * service restored from a backup older than them holds those items again,
   * so they go once more with everything else the book sends it.
   */
  takenRemovals?: { id: string; seq: number }[];
  /**
   * Items that Drive or the service removed in numbers too large to follow
   * unasked: they stay as they are until the writer moves them to the trash or keeps them.
   */
  heldRemovals?: HeldRemovals;
  syncConflict?: {
    meta?: { title: string; author: string; contact?: string; genre?: string; lang?: string };
    order?: string[];
  };
  /** The guest book this one was copied from when the writer brought it into the account; kept on the device only. */
  copiedFrom?: string;
  drive?: { folderId?: string; metaFileId?: string; metaVersion?: string | number; metaHash?: string; [key: string]: unknown };
}

/** An item without its text: what the shelf keeps of a book whose texts are still on disk. */
export type ItemHead = Omit<BookItem, 'body'>;

/**
 * A book whose chapter texts have not been read yet. Its items have no `body` at
 * all, so no reader can take a text that was never read for an empty one:
 * whatever needs the texts asks the store to `loadBook` first.
 */
export interface ColdBook extends Omit<Book, 'items' | 'cold'> {
  cold: true;
  items: ItemHead[];
  /** Word counts of the items' stored texts, by item id, read with the library: the shelf counts without the texts. */
  words: Record<string, number>;
  /** The line the book's card quotes, read with the library. */
  excerpt?: string;
}

/** A book on the shelf: loaded, or cold until something needs its texts. */
export type ShelfBook = Book | ColdBook;

/** Ids of held items, by where their removal came from. */
export interface HeldRemovals {
  drive?: string[];
  service?: string[];
}

export interface Workspace {
  books: ShelfBook[];
  activeBookId: string | null;
  settings: Settings;
  daily: DailyCount;
  deletedBooks: string[];
  owner: string | null;
  driveTrash: string[];
  /** Ids of books deleted forever whose Drive folders were known: the Drive mirror notes them on its root so other devices do not bring them back. */
  driveGone?: string[];
  /** Ids of books this device deleted forever and the service took: deleted again should a restored service list them. */
  takenBookDeletions?: string[];
}

/** A Workspace whose every book holds its texts, as a full read of the library gives it. */
export type LoadedWorkspace = Omit<Workspace, 'books'> & { books: Book[] };

export const WORKSPACE_FIELDS = [
  'books',
  'activeBookId',
  'settings',
  'daily',
  'deletedBooks',
  'owner',
  'driveTrash',
  'driveGone',
  'takenBookDeletions',
] as const satisfies readonly (keyof Workspace)[];

export interface Account {
  id: string;
  [key: string]: unknown;
}

export type SyncStatus = 'off' | 'idle' | 'syncing' | 'error' | 'offline';

export interface RuntimeFields {
  ready: boolean;
  saving: boolean;
  saveError: boolean;
  account: Account | null;
  sync: { status: SyncStatus; last: number | null };
  remoteTick: number;
}

export type ItemKind = 'part' | 'chapter' | 'scene' | 'note' | 'plan';
export type BookFields = Partial<Pick<Book, 'title' | 'author' | 'contact' | 'genre' | 'lang'>>;

/**
 * Where an edit fell, as the editor knows it: `base` is the text it changed, `from`
 * the first changed position, and `toA`/`toB` the end of the changed stretch before
 * and after. It spares scanning a long text for what changed.
 */
export interface TextEdit {
  base: string;
  from: number;
  toA: number;
  toB: number;
  /** The change undid earlier edits rather than adding new text. */
  undo?: boolean;
}

export interface Operations {
  init(): Promise<void>;
  /**
   * Reads a book's texts when they are still on disk and gives the book with
   * them; undefined when there is no such book (or the owner changed meanwhile).
   * Whatever needs a book's texts (opening, search, export, a sync of a changed
   * book) comes through here first.
   */
  loadBook(id: string): Promise<Book | undefined>;
  setAccount(account: Account | null): void;
  /** Opens a book: a book still on disk opens once its texts are read. */
  openBook(id: string | null): Promise<void>;
  addBook(templateId?: string): string;
  /** Adds a book built elsewhere (an import, a sample copy) and opens it. */
  addWholeBook(book: Book): string;
  updateBook(id: string, fields: BookFields): void;
  setCover(id: string, file: Blob & { name?: string }): Promise<void>;
  removeCover(id: string): void;
  setAudio(itemId: string, file: Blob & { name?: string }): Promise<void>;
  removeAudio(itemId: string): void;
  trashBook(id: string): void;
  restoreBook(id: string): void;
  purgeBook(id: string): void;
  emptyBookTrash(): void;
  setActive(itemId: string): void;
  addItem(kind: ItemKind | string): void;
  setLevel(itemId: string, scene: boolean): void;
  renameItem(itemId: string, title: string): void;
  /** A chapter's word target; null takes it away. */
  setTarget(itemId: string, target: number | null): void;
  trashItem(itemId: string): void;
  restoreItem(itemId: string): void;
  purgeItem(itemId: string): void;
  emptyItemTrash(): void;
  moveItem(itemId: string, beforeId: string | null): void;
  /** `edit`, when the editor knows it, says where the text changed. */
  setBody(itemId: string, body: string, edit?: TextEdit): void;
  snapshot(itemId: string, label: string): void;
  restore(itemId: string, version: ItemVersion): void;
  setSettings(settings: Partial<Settings>): void;
}

export type WorkspaceState = Workspace & RuntimeFields & Operations;
export type StatePatch = Partial<Workspace & RuntimeFields>;
