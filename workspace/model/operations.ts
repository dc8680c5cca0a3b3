// The named changes of book data, as pure functions from the Workspace to the
// fields they replace. The store merges their results and asks for a save.
import { translate } from '../i18n/translate';
import { activeBook, guideHeading, newItem, pickActive, todayStamp, uuid } from './helpers';
import { liveSpan, liveUnit, trashedUnit } from './itemUnits';
import { carryWords } from './wordCounts';
import { chapterTarget } from './chapterTargets';
import { reviveGoneElsewhere } from './goneElsewhere';
import { wordDelta } from './wordDelta';
import { newestVersion, pushVersion } from './history';
import { onActiveBook, replaceBook, replaceItem, without } from './records';
import { templateBook } from './templates/build';
import { ownTemplateTexts } from './templates/textCache';
import type { Book, BookFields, BookItem, ItemVersion, TextEdit, Workspace } from './types';

const AUTO_VERSION_GAP = 300_000;

export function openBook(ws: Workspace, id: string | null): Partial<Workspace> {
  const books = id === null ? ws.books : replaceBook(ws.books, id, (book) => {
    const mark = book.mark;
    if (!mark || mark.item === book.activeId) return book;
    const target = book.items.find((i) => i.id === mark.item);
    return target && target.trashed === undefined ? { ...book, activeId: target.id } : book;
  });
  return { activeBookId: id, books };
}

/** The blank book's chapter, in the language's own template words once they have arrived. */
function firstChapterBody(lang: string): string {
  const own = ownTemplateTexts(lang)?.catalogue;
  if (own) return `# ${own.titles.chapterOne}\n\n${own.start}`;
  if (lang === 'tr') return '# Birinci bölüm\n\nYazmaya başla.';
  if (lang === 'en') return '# Chapter one\n\nStart writing.';
  return `# ${translate(lang, 'newChapter')}\n\n`;
}

/** A new book made on this device, from a template when one is named; not yet in the library. */
export function newBook(ws: Workspace, templateId: string | undefined, now: number): Book {
  const lang = ws.settings.lang;
  const chapter = newItem('chapter', '', firstChapterBody(lang), now);
  let book: Book = {
    id: uuid(),
    title: translate(lang, 'untitledBook'),
    author: '',
    genre: 'roman',
    created: now,
    items: [chapter],
    activeId: chapter.id,
    metaDirty: true,
    orderDirty: true,
  };
  const template = templateId && templateId !== 'bos' ? templateBook(templateId, lang) : undefined;
  if (template) book = { ...book, ...template, template: templateId };
  return book;
}

/** A whole book goes first on the shelf and opens, in one change. */
export function addWholeBook(ws: Workspace, book: Book): Partial<Workspace> {
  return { books: [book, ...ws.books], activeBookId: book.id };
}

export function addBook(ws: Workspace, templateId: string | undefined, now: number): { patch: Partial<Workspace>; id: string } {
  const book = newBook(ws, templateId, now);
  return { patch: addWholeBook(ws, book), id: book.id };
}

export function updateBook(ws: Workspace, id: string, fields: BookFields): Partial<Workspace> {
  const picked: BookFields = {};
  for (const key of ['title', 'author', 'contact', 'genre', 'lang'] as const) {
    if (fields[key] !== undefined) picked[key] = fields[key];
  }
  return {
    books: replaceBook(ws.books, id, (book) => {
      const next = { ...book, ...picked, metaDirty: true };
      // No contact lines is no field at all.
      return next.contact === '' ? without(next, 'contact') : next;
    }),
  };
}

export function trashBook(ws: Workspace, id: string, now: number): Partial<Workspace> {
  return {
    books: replaceBook(ws.books, id, (book) => ({ ...book, trashed: now, trashDirty: true })),
    activeBookId: ws.activeBookId === id ? null : ws.activeBookId,
  };
}

export function restoreBook(ws: Workspace, id: string): Partial<Workspace> {
  return {
    books: replaceBook(ws.books, id, (book) => {
      const back = without(book, 'trashed');
      return back.goneElsewhere === undefined ? { ...back, trashDirty: true } : reviveGoneElsewhere(back, uuid());
    }),
  };
}

export function purgeBooks(ws: Workspace, ids: string[]): Partial<Workspace> {
  const doomed = ws.books.filter((b) => ids.includes(b.id));
  if (doomed.length === 0) return {};
  // A book deleted elsewhere is already gone from the service.
  const remoteIds = doomed.filter((b) => b.remote === true && b.goneElsewhere === undefined).map((b) => b.id);
  const folders = doomed.map((b) => b.drive?.folderId).filter((f): f is string => typeof f === 'string');
  const onDrive = doomed.filter((b) => b.drive?.folderId !== undefined).map((b) => b.id);
  return {
    books: ws.books.filter((b) => !ids.includes(b.id)),
    activeBookId: ws.activeBookId !== null && ids.includes(ws.activeBookId) ? null : ws.activeBookId,
    deletedBooks: remoteIds.length ? [...ws.deletedBooks, ...remoteIds] : ws.deletedBooks,
    driveTrash: folders.length ? [...ws.driveTrash, ...folders] : ws.driveTrash,
    ...(onDrive.length ? { driveGone: [...(ws.driveGone ?? []), ...onDrive] } : {}),
  };
}

export function trashedBookIds(ws: Workspace): string[] {
  return ws.books.filter((b) => b.trashed !== undefined).map((b) => b.id);
}

/** Keeps a book writable: when no live chapter-kind item remains, a blank chapter is added. */
function withLiveChapter(items: BookItem[], now: number): BookItem[] {
  const hasLive = items.some((i) => i.kind === 'chapter' && i.trashed === undefined);
  return hasLive ? items : [...items, newItem('chapter', '', '# \n\n', now)];
}

export function setActive(ws: Workspace, itemId: string): Partial<Workspace> {
  return onActiveBook(ws, (book) => (book.activeId === itemId ? book : { ...book, activeId: itemId }));
}

function itemFor(kind: string, lang: string, now: number): BookItem {
  switch (kind) {
    case 'part':
      return newItem('part', translate(lang, 'newPart'), '', now);
    case 'scene':
      return { ...newItem('chapter', '', '', now), level: 2 };
    case 'note':
      return newItem('chapter', '__note__', `# ${translate(lang, 'newNote')}\n\n`, now);
    case 'plan': {
      const body =
        guideHeading(translate(lang, 'plan'), translate(lang, 'planGuide')) +
        `## ${translate(lang, 'planSummary')}\n\n\n\n## ${translate(lang, 'planOutline')}\n\n1. \n`;
      return newItem('chapter', '__plan__', body, now);
    }
    default:
      return newItem('chapter', '', `# ${translate(lang, 'newChapter')}\n\n`, now);
  }
}

export function addItem(ws: Workspace, kind: string, now: number): Partial<Workspace> {
  const item = itemFor(kind, ws.settings.lang, now);
  return onActiveBook(ws, (book) => {
    const items = book.items.slice();
    let at = items.length;
    if (kind === 'scene') {
      const active = items.findIndex((i) => i.id === book.activeId);
      if (active >= 0) {
        at = active + 1;
        while (at < items.length && items[at].level === 2) at++;
      }
    }
    items.splice(at, 0, item);
    return { ...book, items, orderDirty: true, activeId: kind === 'part' ? book.activeId : item.id };
  });
}

export function setLevel(ws: Workspace, itemId: string, scene: boolean): Partial<Workspace> {
  return onActiveBook(ws, (book) => {
    const next = replaceItem(book, itemId, (item) => {
      if (item.kind !== 'chapter') return item;
      const base = without(item, 'level');
      return scene ? { ...base, level: 2, dirty: true } : { ...base, dirty: true };
    });
    return { ...next, orderDirty: true };
  });
}

export function renameItem(ws: Workspace, itemId: string, title: string): Partial<Workspace> {
  return onActiveBook(ws, (book) => replaceItem(book, itemId, (item) => ({ ...item, title, dirty: true })));
}

/** Sets or takes away a chapter's word target; it travels to other devices like an edit. */
export function setTarget(ws: Workspace, itemId: string, target: number | null): Partial<Workspace> {
  const wanted = target === null ? undefined : chapterTarget(target);
  if (target !== null && wanted === undefined) return {};
  return onActiveBook(ws, (book) =>
    replaceItem(book, itemId, (item) => {
      if (item.kind !== 'chapter' || item.target === wanted) return item;
      const base = without(item, 'target');
      return wanted === undefined ? { ...base, dirty: true } : { ...base, target: wanted, dirty: true };
    }),
  );
}

/** Trashes the item with everything under it; each item of the unit carries the same trash time. */
export function trashItem(ws: Workspace, itemId: string, now: number): Partial<Workspace> {
  return onActiveBook(ws, (book) => {
    const at = book.items.findIndex((i) => i.id === itemId);
    if (at < 0 || book.items[at].trashed !== undefined) return book;
    const marked = new Set(liveUnit(book.items, at));
    // Dirty: each item's trash travels to the account's other devices like an edit.
    const items = withLiveChapter(
      book.items.map((item, i) => (marked.has(i) ? { ...item, trashed: now, dirty: true } : item)),
      now,
    );
    return { ...book, items, activeId: pickActive(items, book.activeId), orderDirty: true };
  });
}

/** Brings back the item and what was trashed with it, where it stood. */
export function restoreItem(ws: Workspace, itemId: string): Partial<Workspace> {
  return onActiveBook(ws, (book) => {
    // Dirty and unlinked from Drive, so that an item removed elsewhere goes back up and lives there again.
    const at = book.items.findIndex((i) => i.id === itemId);
    if (at < 0 || book.items[at].trashed === undefined) return book;
    const unit = new Set(trashedUnit(book.items, at));
    const items = book.items.map((item, i) => (unit.has(i) ? { ...without(without(item, 'trashed'), 'drive'), dirty: true } : item));
    return { ...book, items, orderDirty: true };
  });
}

/** The ids a delete forever of a trashed item takes: it and what was trashed with it. */
export function trashedUnitIds(ws: Workspace, itemId: string): string[] {
  const items = activeBook(ws)?.items ?? [];
  const at = items.findIndex((i) => i.id === itemId);
  const unit = trashedUnit(items, at);
  return unit.length ? unit.map((i) => items[i].id) : [itemId];
}

export function purgeItems(ws: Workspace, ids: string[], now: number): Partial<Workspace> {
  const book = activeBook(ws);
  if (!book || ids.length === 0) return {};
  const doomed = book.items.filter((i) => ids.includes(i.id));
  if (doomed.length === 0) return {};
  const known = doomed.filter((i) => i.seq !== undefined).map((i) => ({ id: i.id, seq: i.seq! }));
  const driveIds = doomed.flatMap((i) => [i.drive?.fileId, i.audio?.drive?.fileId]).filter((f): f is string => typeof f === 'string');
  const items = withLiveChapter(book.items.filter((i) => !ids.includes(i.id)), now);
  let next: Book = { ...book, items, activeId: pickActive(items, book.activeId), orderDirty: true };
  if (known.length) next = { ...next, removed: [...(book.removed ?? []), ...known] };
  return {
    books: replaceBook(ws.books, book.id, () => next),
    driveTrash: driveIds.length ? [...ws.driveTrash, ...driveIds] : ws.driveTrash,
  };
}

export function trashedItemIds(ws: Workspace): string[] {
  const book = activeBook(ws);
  return book ? book.items.filter((i) => i.trashed !== undefined).map((i) => i.id) : [];
}

/** Moves the item with everything under it before another item, or to the end; never into itself. */
export function moveItem(ws: Workspace, itemId: string, beforeId: string | null): Partial<Workspace> {
  if (itemId === beforeId) return {};
  return onActiveBook(ws, (book) => {
    const at = book.items.findIndex((i) => i.id === itemId);
    if (at < 0) return book;
    const [from, to] = liveSpan(book.items, at);
    const unit = book.items.slice(from, to);
    if (beforeId !== null && unit.some((i) => i.id === beforeId)) return book;
    const rest = [...book.items.slice(0, from), ...book.items.slice(to)];
    const target = beforeId === null ? -1 : rest.findIndex((i) => i.id === beforeId);
    const place = target < 0 ? rest.length : target;
    if (place === from) return book;
    rest.splice(place, 0, ...unit);
    return { ...book, items: rest, orderDirty: true };
  });
}

/** The editor's change. Returns null when nothing changes, so no save is asked for. */
export function setBody(ws: Workspace, itemId: string, body: string, now: number, edit?: TextEdit): Partial<Workspace> | null {
  const book = activeBook(ws);
  const item = book?.items.find((i) => i.id === itemId);
  if (!book || !item || item.body === body) return null;
  const delta = wordDelta(item.body, body, edit);
  carryWords(itemId, item.body, body, delta);
  const history =
    now - newestVersion(item) > AUTO_VERSION_GAP && item.body.trim() !== '' ? pushVersion(item, { t: now, body: item.body }) : item.history;
  const today = todayStamp(now);
  const counted = ws.daily.date === today ? ws.daily.words : 0;
  return {
    books: replaceBook(ws.books, book.id, (b) => replaceItem(b, itemId, (i) => ({ ...i, body, updated: now, history, dirty: true }))),
    daily: { date: today, words: Math.max(0, counted + delta) },
  };
}

export function snapshot(ws: Workspace, itemId: string, label: string, now: number): Partial<Workspace> {
  return onActiveBook(ws, (book) =>
    replaceItem(book, itemId, (item) => ({ ...item, history: pushVersion(item, { t: now, body: item.body, label }) })),
  );
}

export function restore(ws: Workspace, itemId: string, version: ItemVersion, now: number): Partial<Workspace> {
  return onActiveBook(ws, (book) =>
    replaceItem(book, itemId, (item) => ({
      ...item,
      body: version.body,
      updated: now,
      dirty: true,
      history: pushVersion(item, { t: now, body: item.body, label: 'restore' }),
    })),
  );
}

export function changeActiveItem(ws: Workspace, itemId: string, change: (item: BookItem) => BookItem): Partial<Workspace> {
  return onActiveBook(ws, (book) => replaceItem(book, itemId, change));
}
