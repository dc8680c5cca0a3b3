// One pass of the Drive mirror over the current owner's library: Drive's trash,
// the root folder, the book folders, books found on Drive, then each book.
// Every step that writes is preceded by the owner check, so a sign-in or
// sign-out during a pass never lets one owner's results into another's library.
import type { MediaStore } from '../../model/media';
import type { WorkspaceStore } from '../../model/store';
import type { Book } from '../../model/types';
import { FOLDER_TYPE, type DriveApi, type DriveFile } from './driveApi';
import { DriveError, DriveFailure } from './driveFailure';
import { quoted, type PassContext } from './passContext';
import { syncBookWithDrive } from './syncBook';

export const ROOT_FOLDER_NAME = 'Tomewright';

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
  now(): number;
}

/** Each owner keeps a root folder of its own, so an account's books never mix with the guest's. */
export function rootTag(owner: string | null): string {
  return owner === null ? '1' : `acct:${owner}`;
}

const rootQuery = (tag: string) => `mimeType='${FOLDER_TYPE}' and trashed=false and appProperties has { key='twRoot' and value=${quoted(tag)} }`;

function learntBook(folder: DriveFile, now: number): Book {
  return { id: folder.appProperties.twBook, title: folder.name, author: '', created: now, items: [], activeId: '', drive: { folderId: folder.id } };
}

export async function runDrivePass(deps: PassDeps): Promise<void> {
  const { store, api } = deps;
  const owner = store.getState().owner;
  const generation = deps.generation();
  const check = () => {
    if (deps.generation() !== generation || store.getState().owner !== owner || !deps.connected()) throw new DriveFailure('library_changed');
  };
  const ctx: PassContext = { store, media: deps.media, api, now: deps.now, accountMode: owner !== null, check };

  await deps.token();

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

  const tag = rootTag(owner);
  const root = (await api.list(rootQuery(tag)))[0] ?? (await api.createFolder(ROOT_FOLDER_NAME, null, { twRoot: tag }));
  check();

  const folders = await api.list(`${quoted(root.id)} in parents and mimeType='${FOLDER_TYPE}' and trashed=false`);

  if (!ctx.accountMode) {
    check();
    const known = new Set(store.getState().books.map((b) => b.id));
    const learnt: Book[] = [];
    for (const folder of folders) {
      const id = folder.appProperties.twBook;
      if (!id || known.has(id)) continue;
      known.add(id);
      learnt.push(learntBook(folder, deps.now()));
    }
    if (learnt.length) store.patch((s) => ({ books: [...s.books, ...learnt.filter((b) => !s.books.some((o) => o.id === b.id))] }));
  }
  check();

  for (const book of store.getState().books) {
    check();
    await syncBookWithDrive(ctx, book.id, root.id, folders);
  }
}
