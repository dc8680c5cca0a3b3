// The WorkspaceStore: one owner's Workspace in memory, the runtime fields, and
// every named change of book data. Each change goes through `patch`, which marks
// the state as saving; local persistence follows the store and writes it.
// Media blobs that a change stops naming are deleted by persistence once the
// write that drops them has committed, never before.
import { createStore, type StoreApi } from 'zustand/vanilla';
import { defaultWorkspace, initialRuntime } from './defaults';
import { activeBook } from './helpers';
import { downscaleImage, newMediaRef, type MediaStore } from './media';
import * as ops from './operations';
import { createBodyHandoff, type BodyHandoff } from './bodyHandoff';
import { replaceBook, without } from './records';
import { warmBook } from './coldBooks';
import type { Account, Book, ColdBook, StatePatch, TextEdit, Workspace, WorkspaceState } from './types';

export type WorkspaceStore = StoreApi<WorkspaceState> & {
  patch(change: (state: WorkspaceState) => StatePatch): void;
  /** The open editor holds text the store lacks; `handOver` calls `setBody` with it (see bodyHandoff). */
  offerBody(handOver: () => void): void;
  /** Hands a waiting editor text to the store now. `getState`, `setState`, `patch` and every operation do this first. */
  settle(): void;
  /** The state as it is, without taking a waiting editor text: for drawing, which must not change the store. */
  peekState(): WorkspaceState;
  /** Whether the open editor holds text the store has not taken yet; shown as not yet saved. */
  readonly handoff: Pick<BodyHandoff, 'waiting' | 'subscribe'>;
  /**
   * Follows the editor's changes alone (`setBody`), after the store took them:
   * text from imports, templates, restores, sync or Drive never arrives here.
   */
  onWrite(listener: (write: BodyWrite) => void): () => void;
  /** Where `loadBook` reads a book's texts: local persistence, once attached. */
  readTextsWith(read: TextReader): void;
};

/**
 * Reads the stored texts of a book's items, by item id; null when the library
 * changed owner meanwhile, so the texts belong to no book of this store.
 */
export type TextReader = (book: ColdBook) => Promise<Map<string, string> | null>;

/** One change the writer made in the editor. */
export interface BodyWrite {
  book: string;
  item: string;
  before: string;
  after: string;
  edit?: TextEdit;
}

export interface StoreDeps {
  media: MediaStore;
  now?: () => number;
  workspace?: Workspace;
  handoff?: BodyHandoff;
}

/** Operations that are not a change of book data, or that are the hand-over itself. */
const UNSETTLED = new Set(['init', 'setAccount', 'setBody']);

/** Every operation first takes the editor's waiting text, so it works on the text the writer sees. */
function settledFirst<T extends object>(ops: T, settle: () => void): T {
  const out = { ...ops } as Record<string, unknown>;
  for (const [name, op] of Object.entries(ops)) {
    if (typeof op !== 'function' || UNSETTLED.has(name)) continue;
    out[name] = (...args: unknown[]) => {
      settle();
      return (op as (...a: unknown[]) => unknown)(...args);
    };
  }
  return out as T;
}

function coverName(type: string): string {
  if (type === 'image/png') return 'kapak.png';
  if (type === 'image/webp') return 'kapak.webp';
  return 'kapak.jpg';
}

export function createWorkspaceStore(deps: StoreDeps): WorkspaceStore {
  const now = deps.now ?? Date.now;
  const handoff = deps.handoff ?? createBodyHandoff();
  const settle = () => handoff.settle();
  let patch: WorkspaceStore['patch'] = () => undefined;
  const writeListeners = new Set<(write: BodyWrite) => void>();
  let readTexts: TextReader = () => Promise.reject(new Error('no stored texts to read'));
  const loads = new Map<string, Promise<Book | undefined>>();
  let opening = 0;
  const api = createStore<WorkspaceState>()((set, get) => {
    patch = (change) => {
      settle();
      set({ ...change(get()), saving: true, saveError: false });
    };

    const operations: Omit<WorkspaceState, keyof Workspace | keyof ReturnType<typeof initialRuntime>> = {
      // Replaced by local persistence when it is attached.
      init: () => Promise.resolve(set({ ready: true })),
      setAccount: (account: Account | null) =>
        set({ account, sync: { status: account ? 'idle' : 'off', last: null } }),

      loadBook: (id) => {
        const book = get().books.find((b) => b.id === id);
        if (!book || !book.cold) return Promise.resolve(book);
        let load = loads.get(id);
        if (!load) {
          load = readTexts(book)
            .then((texts) => {
              const now = get().books.find((b) => b.id === id);
              if (!now?.cold) return now;
              if (!texts) return undefined;
              const warm = warmBook(now, texts);
              // Reading is no change of the writer's: nothing to save.
              set({ books: replaceBook(get().books, id, (b) => (b === now ? warm : b)) });
              return warm;
            })
            .finally(() => loads.delete(id));
          loads.set(id, load);
        }
        return load;
      },
      openBook: async (id) => {
        const asked = ++opening;
        if (id !== null && get().books.find((b) => b.id === id)?.cold) {
          // A book whose texts cannot be read stays closed; asking again reads again.
          const book = await get().loadBook(id).catch(() => undefined);
          // Another book was asked for meanwhile, or this one is gone.
          if (asked !== opening || !book) return;
        }
        patch((s) => ops.openBook(s, id));
      },
      addBook: (templateId) => {
        const { patch: change, id } = ops.addBook(get(), templateId, now());
        patch(() => change);
        return id;
      },
      addWholeBook: (book) => {
        patch((s) => ops.addWholeBook(s, book));
        return book.id;
      },
      updateBook: (id, fields) => patch((s) => ops.updateBook(s, id, fields)),
      trashBook: (id) => patch((s) => ops.trashBook(s, id, now())),
      restoreBook: (id) => patch((s) => ops.restoreBook(s, id)),
      purgeBook: (id) => patch((s) => ops.purgeBooks(s, [id])),
      emptyBookTrash: () => patch((s) => ops.purgeBooks(s, ops.trashedBookIds(s))),

      setCover: async (id, file) => {
        const reduced = await downscaleImage(file);
        const ref = newMediaRef(reduced, coverName(reduced.type), { up: true });
        await deps.media.put(ref.id, reduced);
        const book = get().books.find((b) => b.id === id);
        if (!book) {
          void deps.media.delete(ref.id);
          return;
        }
        const cover = book.cover?.drive ? { ...ref, drive: book.cover.drive } : ref;
        patch((s) => ({ books: replaceBook(s.books, id, (b) => ({ ...b, cover })) }));
      },
      removeCover: (id) => {
        const cover = get().books.find((b) => b.id === id)?.cover;
        patch((s) => ({
          books: replaceBook(s.books, id, (b) => without(b, 'cover')),
          driveTrash: cover?.drive?.fileId ? [...s.driveTrash, cover.drive.fileId] : s.driveTrash,
        }));
      },
      setAudio: async (itemId, file) => {
        const ref = newMediaRef(file, file.name ?? 'audio', { up: true });
        await deps.media.put(ref.id, file);
        const state = get();
        const item = activeBook(state)?.items.find((i) => i.id === itemId);
        if (!item) {
          void deps.media.delete(ref.id);
          return;
        }
        const audio = item.audio?.drive ? { ...ref, drive: item.audio.drive } : ref;
        patch((s) => ops.changeActiveItem(s, itemId, (i) => ({ ...i, audio })));
      },
      removeAudio: (itemId) => {
        const state = get();
        const audio = activeBook(state)?.items.find((i) => i.id === itemId)?.audio;
        patch((s) => ({
          ...ops.changeActiveItem(s, itemId, (i) => without(i, 'audio')),
          driveTrash: audio?.drive?.fileId ? [...s.driveTrash, audio.drive.fileId] : s.driveTrash,
        }));
      },

      setActive: (itemId) => patch((s) => ops.setActive(s, itemId)),
      addItem: (kind) => patch((s) => ops.addItem(s, kind, now())),
      setLevel: (itemId, scene) => patch((s) => ops.setLevel(s, itemId, scene)),
      renameItem: (itemId, title) => patch((s) => ops.renameItem(s, itemId, title)),
      setTarget: (itemId, target) => patch((s) => ops.setTarget(s, itemId, target)),
      trashItem: (itemId) => patch((s) => ops.trashItem(s, itemId, now())),
      restoreItem: (itemId) => patch((s) => ops.restoreItem(s, itemId)),
      purgeItem: (itemId) => patch((s) => ops.purgeItems(s, ops.trashedUnitIds(s, itemId), now())),
      emptyItemTrash: () => patch((s) => ops.purgeItems(s, ops.trashedItemIds(s), now())),
      moveItem: (itemId, beforeId) => patch((s) => ops.moveItem(s, itemId, beforeId)),
      setBody: (itemId, body, edit) => {
        const state = get();
        const change = ops.setBody(state, itemId, body, now(), edit);
        if (!change) return;
        const book = activeBook(state);
        const before = book?.items.find((i) => i.id === itemId)?.body ?? '';
        patch(() => change);
        if (book) writeListeners.forEach((listener) => listener({ book: book.id, item: itemId, before, after: body, edit }));
      },
      snapshot: (itemId, label) => patch((s) => ops.snapshot(s, itemId, label, now())),
      restore: (itemId, version) => patch((s) => ops.restore(s, itemId, version, now())),
      setSettings: (settings) => patch((s) => ({ settings: { ...s.settings, ...settings } })),
    };

    return {
      ...(deps.workspace ?? defaultWorkspace()),
      ...initialRuntime(),
      ...settledFirst(operations, settle),
    };
  });

  const peekState = api.getState;
  const setState = api.setState;
  return Object.assign(api, {
    getState: () => {
      settle();
      return peekState();
    },
    setState: ((...args: Parameters<typeof setState>) => {
      settle();
      setState(...args);
    }) as typeof setState,
    peekState,
    patch: (change: (state: WorkspaceState) => StatePatch) => patch(change),
    offerBody: (handOver: () => void) => handoff.offer(handOver),
    onWrite: (listener: (write: BodyWrite) => void) => {
      writeListeners.add(listener);
      return () => void writeListeners.delete(listener);
    },
    settle,
    handoff,
    readTextsWith: (read: TextReader) => void (readTexts = read),
  });
}
