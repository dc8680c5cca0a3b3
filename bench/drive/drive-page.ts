// Runs in Chromium: Drive passes over a library of 20 books of 40 chapters,
// with Drive's addresses answered by a fake in the bench's own process. Each
// phase reports its wall time and the longest stretch the main thread was held.
import { createWorkspaceStore } from '../../workspace/model/store';
import type { Book, BookItem } from '../../workspace/model/types';
import { mustBeLoaded } from '../../workspace/model/helpers';
import { createDriveApi } from '../../workspace/cloud/drive/driveApi';
import { runDrivePass, type ChangeMark } from '../../workspace/cloud/drive/drivePass';
import { hasDriveChanges } from '../../workspace/cloud/drive/driveChanges';
import { memoryMedia } from '../../workspace/cloud/drive/testing/driveDevice';
// @ts-expect-error a plain ES module without types
import { proseWriter } from '../prose.mjs';
import { measure } from '../mainThread';

const BOOKS = 20;
const CHAPTERS = 40;
/** Words per chapter: a middling chapter of a novel. */
const WORDS = 2500;

function library(): Book[] {
  const write = proseWriter();
  const books: Book[] = [];
  for (let b = 0; b < BOOKS; b++) {
    const items: BookItem[] = [];
    for (let c = 0; c < CHAPTERS; c++) {
      const sentences: string[] = [];
      for (let w = 0; w < WORDS; w += 20) sentences.push(write(20));
      items.push({ id: crypto.randomUUID(), kind: 'chapter', title: '', body: `# Chapter ${c + 1}\n\n${sentences.join(' ')}`, updated: 0 });
    }
    books.push({ id: crypto.randomUUID(), title: `Book ${b + 1}`, author: 'Bench', created: 0, items, activeId: items[0].id });
  }
  return books;
}

const media = memoryMedia();
const store = createWorkspaceStore({ media });
store.setState({ ready: true, books: library() });
const api = createDriveApi({ token: async () => 'tok-bench', dropToken: () => undefined, origin: 'https://www.googleapis.com' });
const changeMarks = new Map<string, ChangeMark>();
/** With `changeList`, the pass asks Drive's change list first; without, it lists every folder. */
const pass = (changeList: boolean) =>
  runDrivePass({ store, media, api, token: async () => 'tok-bench', generation: () => 0, connected: () => true, now: Date.now, changeMarks: changeList ? changeMarks : undefined });


declare global {
  interface Window {
    driveBench: {
      first(): Promise<unknown>;
      idle(changeList: boolean): Promise<unknown>;
      oneChapter(changeList: boolean): Promise<unknown>;
      keystroke(): unknown;
    };
  }
}

window.driveBench = {
  first: () => measure(() => pass(true)),
  idle: (changeList) => measure(() => pass(changeList)),
  oneChapter: (changeList) => {
    const book = mustBeLoaded(store.getState().books[7]);
    store.getState().openBook(book.id);
    store.getState().setBody(book.items[13].id, book.items[13].body + ' One more sentence.');
    return measure(() => pass(changeList));
  },
  /** The change check that runs on every keystroke, against a typed-in book. */
  keystroke: () => {
    const book = mustBeLoaded(store.getState().books[3]);
    store.getState().openBook(book.id);
    const item = book.items[5];
    const start = performance.now();
    const rounds = 50;
    for (let i = 0; i < rounds; i++) {
      store.getState().setBody(item.id, item.body + ' x'.repeat(i + 1));
      hasDriveChanges(store.getState());
    }
    return { perKeystrokeMs: (performance.now() - start) / rounds };
  },
};
