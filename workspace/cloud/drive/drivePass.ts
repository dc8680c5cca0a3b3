// One pass of the Drive mirror over the current owner's library: Drive's trash,
// the root folder, the book folders, books found on Drive, then each book.
// Every step that writes is preceded by the owner check, so a sign-in or
// sign-out during a pass never lets one owner's results into another's library.
import type { MediaStore } from '../../model/media';
import type { WorkspaceStore } from '../../model/store';
import type { Book, ShelfBook } from '../../model/types';
import { FOLDER_TYPE, type DriveApi, type DriveFile } from './driveApi';
import { DriveError, DriveFailure } from './driveFailure';
import { quoted, type PassContext } from './passContext';
import { hasDriveChanges } from './driveChanges';
import { findBookFolder, syncBookWithDrive } from './syncBook';
import { noteTombstones, tombstonesOf } from './tombstones';
import { markGoneElsewhere } from '../../model/goneElsewhere';
import { replaceBook } from '../../model/records';
import type { DriveHistory } from '../history/driveHistory';

export const ROOT_FOLDER_NAME = 'Tomewright';
/**
 * Books learnt from Drive in one pass at the most; the rest come with the
 * next passes. A hostile root folder of a hundred thousand folders then
 * grows the library, and the pass, by this much at a time.
 */
export const MAX_LEARNT_BOOKS = 50;

export interface ChangeMark {
  /** The change-list page token taken before the pass's listings. */
  token: string;
  /** Drive versions of this device's own writes since then: echoes, not changes made elsewhere. */
  own: Map<string, string>;
}

/** The client, noting the Drive version of every write it makes. */
function noteWrites(api: DriveApi, own: Map<string, string>): DriveApi {
  const note = <T extends { id: string; version: string }>(stamp: T) => (own.set(stamp.id, stamp.version), stamp);
  return {
    ...api,
    createFolder: (...args) => api.createFolder(...args).then(note),
    patch: (...args) => api.patch(...args).then(note),
    uploadMultipart: (...args) => api.uploadMultipart(...args).then(note),
    uploadResumable: (...args) => api.uploadResumable(...args).then(note),
  };
}

export interface PassDeps {
  store: WorkspaceStore;
  media: MediaStore;
  api: DriveApi;
  /** A token got silently, before any request. */
  token(): Promise<string>;
  /** Raised at the start of every owner switch. */
  generation(): number;
  /** False once the writer disconnected Drive: the pass stops writing. */
  connected(): boolean;
  /**
   * Where Drive's change list stood after the last completed pass, by root tag.
   * With it a pass in which nothing changed on either side costs a single
   * request; without it every pass lists the folders.
   */
  changeMarks?: Map<string, ChangeMark>;
  now(): number;
  /** The guest's writing log, kept beside the books in the root folder. */
  history?: DriveHistory;
}

/** Each owner keeps a root folder of its own, so an account's books never mix with the guest's. */
export function rootTag(owner: string | null): string {
  return owner === null ? '1' : `acct:${owner}`;
}

const rootQuery = (tag: string) => `mimeType='${FOLDER_TYPE}' and trashed=false and appProperties has { key='twRoot' and value=${quoted(tag)} }`;

/**
 * A book the service listed whose texts have not come yet: mirrored now it
 * would go to Drive empty, and get a blank chapter every device then sends up.
 */
const awaitsItsTexts = (book: ShelfBook) => book.remote === true && (book.cursor ?? 0) === 0 && book.items.length === 0;

function learntBook(folder: DriveFile, now: number): Book {
  return { id: folder.appProperties.twBook, title: folder.name, author: '', created: now, items: [], activeId: '', drive: { folderId: folder.id } };
}

export async function runDrivePass(deps: PassDeps): Promise<void> {
  const { store } = deps;
  const own = new Map<string, string>();
  const api = deps.changeMarks ? noteWrites(deps.api, own) : deps.api;
  const owner = store.getState().owner;
  const generation = deps.generation();
  const check = () => {
    if (deps.generation() !== generation || store.getState().owner !== owner || !deps.connected()) throw new DriveFailure('library_changed');
  };
  const ctx: PassContext = { store, media: deps.media, api, now: deps.now, accountMode: owner !== null, check };

  await deps.token();
  const tag = rootTag(owner);

  // Drive's change list says whether anything changed there since the last completed pass.
  let startToken: string | undefined;
  if (deps.changeMarks) {
    const mark = deps.changeMarks.get(tag);
    const news = mark && !hasDriveChanges(store.getState()) && !deps.history?.pending() ? await api.changesSince(mark.token, (id, v) => v !== undefined && mark.own.get(id) === v) : null;
    if (news && !news.changed) {
      check();
      deps.changeMarks.set(tag, { token: news.next, own: new Map() });
      return;
    }
    // Taken before the listings, so whatever changes during them shows next time.
    startToken = news?.next ?? (await api.startPageToken());
  }

  for (const id of store.getState().driveTrash) {
    try {
      await api.patch(id, { trashed: true });
    } catch (error) {
      if (!(error instanceof DriveError && error.status === 404)) throw error;
    }
    check();
    store.patch((s) => {
      const at = s.driveTrash.indexOf(id);
      return at < 0 ? {} : { driveTrash: [...s.driveTrash.slice(0, at), ...s.driveTrash.slice(at + 1)] };
    });
  }

  let root = (await api.list(rootQuery(tag)))[0] ?? (await api.createFolder(ROOT_FOLDER_NAME, null, { twRoot: tag }));
  check();
  const deleted = store.getState().driveGone ?? [];
  if (deleted.length) {
    root = { ...root, appProperties: await noteTombstones(api, root, deleted, deps.now()) };
    check();
    store.patch((s) => ({ driveGone: (s.driveGone ?? []).filter((id) => !deleted.includes(id)) }));
  }
  const gone = tombstonesOf(root);

  const folders = await api.list(`${quoted(root.id)} in parents and mimeType='${FOLDER_TYPE}' and trashed=false`);

  if (!ctx.accountMode) {
    check();
    const known = new Set(store.getState().books.map((b) => b.id));
    const learnt: Book[] = [];
    for (const folder of folders) {
      const id = folder.appProperties.twBook;
      if (!id || known.has(id) || gone.has(id)) continue;
      if (learnt.length === MAX_LEARNT_BOOKS) break;
      known.add(id);
      learnt.push(learntBook(folder, deps.now()));
    }
    if (learnt.length) store.patch((s) => ({ books: [...s.books, ...learnt.filter((b) => !s.books.some((o) => o.id === b.id))] }));
  }
  check();

  for (const book of store.getState().books) {
    check();
    if (book.goneElsewhere !== undefined || (ctx.accountMode && awaitsItsTexts(book))) continue;
    // Deleted for good on another device: to this device's trash, never a new folder.
    if (gone.has(book.id) && !findBookFolder(book, folders)) {
      store.patch((s) => ({
        books: replaceBook(s.books, book.id, (b) => markGoneElsewhere(b, deps.now())),
        activeBookId: s.activeBookId === book.id ? null : s.activeBookId,
      }));
      continue;
    }
    await syncBookWithDrive(ctx, book.id, root.id, folders);
  }
  if (deps.history && !ctx.accountMode) await deps.history.run(api, root.id, check);
  if (startToken !== undefined) {
    check();
    deps.changeMarks!.set(tag, { token: startToken, own });
  }
}
