import { beforeEach, describe, expect, it } from 'vitest';
import { defaultWorkspace } from './defaults';
import { newItem } from './helpers';
import type { MediaStore } from './media';
import { createWorkspaceStore, type WorkspaceStore } from './store';
import type { Book, BookItem } from './types';
import { historyOf, versionsIn } from './testing/versions';
import { mustBeLoaded } from './helpers';

let clock = Date.UTC(2026, 5, 1, 12);
const blobs = new Map<string, Blob>();
const media: MediaStore = {
  fresh: new Set(),
  put: async (id, blob) => void blobs.set(id, blob),
  get: async (id) => blobs.get(id),
  delete: async (id) => void blobs.delete(id),
};

function chapter(body: string, extra: Partial<BookItem> = {}): BookItem {
  return { ...newItem('chapter', '', body, 0), dirty: false, ...extra };
}

function book(items: BookItem[], extra: Partial<Book> = {}): Book {
  return { id: crypto.randomUUID(), title: 'B', author: '', created: 0, items, activeId: items[0]?.id ?? '', ...extra };
}

function storeWith(books: Book[], lang = 'en'): WorkspaceStore {
  const ws = defaultWorkspace({ ...defaultWorkspace().settings, lang });
  return createWorkspaceStore({
    media,
    now: () => clock,
    workspace: { ...ws, books, activeBookId: books[0]?.id ?? null, daily: { date: '2026-06-01', words: 0 } },
  });
}

const activeOf = (s: WorkspaceStore) => mustBeLoaded(s.getState().books.find((b) => b.id === s.getState().activeBookId)!);

beforeEach(() => {
  clock = Date.UTC(2026, 5, 1, 12);
  blobs.clear();
});

describe('records are values', () => {
  it('setBody rebuilds only the item, its book and the lists holding them', () => {
    const a = chapter('# A'), b = chapter('# B');
    const open = book([a, b]);
    const other = book([chapter('# X')]);
    const store = storeWith([open, other]);
    const before = store.getState();
    store.getState().setBody(a.id, '# A and more');
    const after = store.getState();
    expect(after.books).not.toBe(before.books);
    expect(after.books[1]).toBe(other);
    const edited = mustBeLoaded(after.books[0]!);
    expect(edited).not.toBe(open);
    expect(edited.items).not.toBe(open.items);
    expect(edited.items[1]).toBe(b);
    expect(edited.items[0].body).toBe('# A and more');
    expect(after.settings).toBe(before.settings);
    expect(after.saving).toBe(true);
  });

  it('setBody with the same text or an unknown item changes nothing and asks for no save', () => {
    const a = chapter('# A');
    const store = storeWith([book([a])]);
    const before = store.getState();
    store.getState().setBody(a.id, '# A');
    store.getState().setBody('nope', 'x');
    expect(store.getState()).toBe(before);
  });

  it('an operation on an unknown book leaves the books list as it was', () => {
    const store = storeWith([book([chapter('# A')])]);
    const before = store.getState().books;
    store.getState().updateBook('nope', { title: 'x' });
    store.getState().trashBook('nope');
    expect(store.getState().books).toBe(before);
  });

  it('contact lines are a detail of the book; emptied, the field is gone', () => {
    const store = storeWith([book([chapter('# A')])]);
    const { id } = activeOf(store);
    store.getState().updateBook(id, { contact: 'Quay Street\nmara@example.org' });
    expect(activeOf(store)).toMatchObject({ contact: 'Quay Street\nmara@example.org', metaDirty: true });
    store.getState().updateBook(id, { contact: '' });
    expect(activeOf(store)).not.toHaveProperty('contact');
  });
});

describe('setBody versions and daily count', () => {
  it.each([
    { name: 'first edit of a non-blank chapter without versions', body: '# A', versions: [], at: 0, taken: true },
    { name: 'edit of a blank chapter', body: '  \n', versions: [], at: 0, taken: false },
    { name: 'newest version four minutes old', body: '# A', versions: [{ t: -240_000, body: 'old' }], at: 0, taken: false },
    { name: 'newest version six minutes old', body: '# A', versions: [{ t: -360_000, body: 'old' }], at: 0, taken: true },
  ])('$name', ({ body, versions, taken }) => {
    const item = chapter(body, { history: historyOf(versions.map((v) => ({ ...v, t: clock + v.t }))) });
    const store = storeWith([book([item])]);
    store.getState().setBody(item.id, body + ' more');
    const next = activeOf(store).items[0];
    expect(versionsIn(next).length).toBe(versions.length + (taken ? 1 : 0));
    if (taken) expect(versionsIn(next)[0]).toEqual({ t: clock, body });
    expect(next.dirty).toBe(true);
    expect(next.updated).toBe(clock);
  });

  it('keeps at most forty versions, newest first', () => {
    const versions = Array.from({ length: 40 }, (_, i) => ({ t: 1000 - i, body: `v${i}` }));
    const item = chapter('# A', { history: historyOf(versions) });
    const store = storeWith([book([item])]);
    store.getState().snapshot(item.id, 'manual');
    const next = versionsIn(activeOf(store).items[0]);
    expect(next).toHaveLength(40);
    expect(next[0]).toEqual({ t: clock, body: '# A', label: 'manual' });
    expect(next[39].body).toBe('v38');
  });

  it('never lets the daily count go below zero, and restarts it on a new UTC date', () => {
    const item = chapter('one two three four');
    const store = storeWith([book([item])]);
    store.setState({ daily: { date: '2026-06-01', words: 2 } });
    store.getState().setBody(item.id, 'one');
    expect(store.getState().daily).toEqual({ date: '2026-06-01', words: 0 });
    clock = Date.UTC(2026, 5, 2, 0, 1);
    store.getState().setBody(item.id, 'one two');
    expect(store.getState().daily).toEqual({ date: '2026-06-02', words: 1 });
  });

  it('restore puts the replaced text in front with the label "restore"', () => {
    const item = chapter('now');
    const store = storeWith([book([item])]);
    store.getState().restore(item.id, { t: 5, body: 'then' });
    const next = activeOf(store).items[0];
    expect(next.body).toBe('then');
    expect(versionsIn(next)[0]).toEqual({ t: clock, body: 'now', label: 'restore' });
  });
});

describe('outline operations', () => {
  it('adding a scene puts it after the run of scenes that follows the active item', () => {
    const c1 = chapter('# 1'), s1 = chapter('', { level: 2 }), s2 = chapter('', { level: 2 }), c2 = chapter('# 2');
    const store = storeWith([book([c1, s1, s2, c2])]);
    store.getState().addItem('scene');
    const items = activeOf(store).items;
    expect(items.map((i) => i.id).indexOf(activeOf(store).activeId)).toBe(3);
    expect(items[3]).toMatchObject({ level: 2, body: '', title: '' });
    expect(items[4]).toBe(c2);
  });

  it('adding a scene when the active item is last appends it', () => {
    const c1 = chapter('# 1');
    const store = storeWith([book([c1])]);
    store.getState().addItem('scene');
    expect(activeOf(store).items).toHaveLength(2);
    expect(activeOf(store).items[1].level).toBe(2);
  });

  it.each([
    ['part', { kind: 'part', title: 'New part', body: '' }, false],
    ['chapter', { kind: 'chapter', title: '', body: '# New chapter\n\n' }, true],
    ['note', { kind: 'chapter', title: '__note__', body: '# New note\n\n' }, true],
    ['anything', { kind: 'chapter', title: '', body: '# New chapter\n\n' }, true],
  ])('addItem(%s)', (kind, shape, becomesActive) => {
    const c1 = chapter('# 1');
    const store = storeWith([book([c1])]);
    store.getState().addItem(kind);
    const b = activeOf(store);
    expect(b.items[1]).toMatchObject(shape);
    expect(b.activeId).toBe(becomesActive ? b.items[1].id : c1.id);
    expect(b.orderDirty).toBe(true);
  });

  it('the plan page in English', () => {
    const store = storeWith([book([chapter('# 1')])]);
    store.getState().addItem('plan');
    expect(activeOf(store).items[1].body).toBe(
      '# Summary and plan\n\n<!-- A one-paragraph summary of the book and what happens chapter by chapter. This page is not counted; export it with the notes if you like. -->\n\n## Summary\n\n\n\n## Chapter plan\n\n1. \n',
    );
  });

  it('trashing the only live chapter appends a blank one and makes it active', () => {
    const c1 = chapter('# 1');
    const store = storeWith([book([c1])]);
    store.getState().trashItem(c1.id);
    const b = activeOf(store);
    expect(b.items).toHaveLength(2);
    expect(b.items[1].body).toBe('# \n\n');
    expect(b.activeId).toBe(b.items[1].id);
  });

  it('a note left as the only live chapter-kind item becomes active, and no blank chapter is added', () => {
    const c1 = chapter('# 1'), note = chapter('# n', { title: '__note__' });
    const store = storeWith([book([c1, note])]);
    store.getState().trashItem(c1.id);
    expect(activeOf(store).items).toHaveLength(2);
    expect(activeOf(store).activeId).toBe(note.id);
  });

  describe('an item moves and goes to the trash with everything under it', () => {
    // Part P (chapter 1 with scene a, a note between, scene b), chapter 2 with scene c, part Q (chapter 3).
    const ids = (s: WorkspaceStore) => activeOf(s).items.map((i) => i.title || i.body.slice(2, 3));
    function outline() {
      const scene = (name: string) => chapter(`# ${name}`, { level: 2 });
      const items = [
        newItem('part', 'P'), chapter('# 1'), scene('a'), chapter('# n', { title: '__note__' }), scene('b'),
        chapter('# 2'), scene('c'), newItem('part', 'Q'), chapter('# 3'),
      ];
      return { items, store: storeWith([book(items, { activeId: items[1].id })]) };
    }

    it.each([
      ['chapter 1 to the end', 1, null, ['P', '2', 'c', 'Q', '3', '1', 'a', '__note__', 'b']],
      ['chapter 2 before chapter 1', 5, 1, ['P', '2', 'c', '1', 'a', '__note__', 'b', 'Q', '3']],
      ['part Q before part P', 7, 0, ['Q', '3', 'P', '1', 'a', '__note__', 'b', '2', 'c']],
      ['part P to the end', 0, null, ['Q', '3', 'P', '1', 'a', '__note__', 'b', '2', 'c']],
      ['scene c before scene a', 6, 2, ['P', '1', 'c', 'a', '__note__', 'b', '2', 'Q', '3']],
      ['chapter 1 into its own scene', 1, 2, ['P', '1', 'a', '__note__', 'b', '2', 'c', 'Q', '3']],
    ])('moving %s', (_name, from, before, order) => {
      const { items, store } = outline();
      store.getState().moveItem(items[from].id, before === null ? null : items[before].id);
      expect(ids(store)).toEqual(order);
    });

    it('trashing a chapter marks its scenes, not its neighbours, and restoring brings the unit back in place', () => {
      const { items, store } = outline();
      store.getState().trashItem(items[5].id);
      clock += 1000;
      store.getState().trashItem(items[1].id);
      const trashed = () => activeOf(store).items.filter((i) => i.trashed !== undefined).map((i) => i.body.slice(2, 3));
      expect(trashed()).toEqual(['1', 'a', 'b', '2', 'c']);
      expect(activeOf(store).items[3].trashed).toBeUndefined();
      store.getState().restoreItem(items[1].id);
      expect(trashed()).toEqual(['2', 'c']);
      store.getState().restoreItem(items[5].id);
      expect(trashed()).toEqual([]);
      expect(ids(store)).toEqual(ids(outline().store));
    });

    it('a scene trashed before its chapter stays in the trash when the chapter comes back', () => {
      const { items, store } = outline();
      store.getState().trashItem(items[4].id);
      clock += 1000;
      store.getState().trashItem(items[0].id);
      expect(activeOf(store).items.filter((i) => i.kind === 'chapter' && !i.title && i.trashed === undefined)).toHaveLength(1);
      store.getState().restoreItem(items[0].id);
      expect(activeOf(store).items.filter((i) => i.trashed !== undefined).map((i) => i.body)).toEqual(['# b']);
    });

    it('delete forever takes the unit that was trashed together', () => {
      const { items, store } = outline();
      store.getState().trashItem(items[5].id);
      store.getState().purgeItem(items[5].id);
      expect(ids(store)).toEqual(['P', '1', 'a', '__note__', 'b', 'Q', '3']);
    });
  });

  it('purging items keeps traces for the cloud and leaves their narration blobs to be dropped after the save', async () => {
    const known = chapter('# 1', { seq: 4, drive: { fileId: 'f1' }, audio: { id: 'a1', name: 'a.mp3', type: 'audio/mpeg', size: 1, drive: { fileId: 'f2' } } });
    const fresh = chapter('# 2');
    const keep = chapter('# 3');
    blobs.set('a1', new Blob(['x']));
    const store = storeWith([book([known, fresh, keep])]);
    store.getState().trashItem(known.id);
    store.getState().trashItem(fresh.id);
    store.getState().emptyItemTrash();
    await Promise.resolve();
    const b = activeOf(store);
    expect(b.items.map((i) => i.id)).toEqual([keep.id]);
    expect(b.removed).toEqual([{ id: known.id, seq: 4 }]);
    expect(store.getState().driveTrash).toEqual(['f1', 'f2']);
    expect(blobs.has('a1')).toBe(true);
  });

  it('opening a book follows its bookmark unless the marked item is trashed', () => {
    const c1 = chapter('# 1'), c2 = chapter('# 2'), c3 = chapter('# 3', { trashed: 1 });
    const marked = book([c1, c2], { mark: { item: c2.id, pos: 0 } });
    const stale = book([c1, c3], { mark: { item: c3.id, pos: 0 } });
    const store = storeWith([marked, stale]);
    store.getState().openBook(marked.id);
    expect(activeOf(store).activeId).toBe(c2.id);
    store.getState().openBook(stale.id);
    expect(activeOf(store).activeId).toBe(c1.id);
    store.getState().openBook(null);
    expect(store.getState().activeBookId).toBeNull();
  });
});

describe('books', () => {
  it('a new book in English, first in the list and open', () => {
    const store = storeWith([book([chapter('# x')])]);
    const id = store.getState().addBook();
    const b = mustBeLoaded(store.getState().books[0]);
    expect(b.id).toBe(id);
    expect(b).toMatchObject({ title: 'Untitled book', author: '', genre: 'roman', metaDirty: true, orderDirty: true });
    expect(b.items[0].body).toBe('# Chapter one\n\nStart writing.');
    expect(store.getState().activeBookId).toBe(id);
  });

  it.each([
    ['tr', '# Birinci bölüm\n\nYazmaya başla.', 'Adsız kitap'],
    ['de', '# New chapter\n\n', 'Untitled book'],
  ])('a new book in %s', (lang, body, title) => {
    const store = storeWith([], lang);
    store.getState().addBook();
    expect(store.getState().books[0]).toMatchObject({ title });
    // German texts arrive with their module; until then the English fallback serves.
    expect(mustBeLoaded(store.getState().books[0]).items[0].body).toBe(body);
  });

  it('deleting books forever records only remote ones and leaves their blobs to be dropped after the save', () => {
    const local = book([chapter('# 1')], { cover: { id: 'c1', name: 'kapak.jpg', type: 'image/jpeg', size: 1 } });
    const remote = book([chapter('# 2', { audio: { id: 'a2', name: 'x', type: 'audio/mpeg', size: 1 } })], { remote: true, drive: { folderId: 'F' } });
    blobs.set('c1', new Blob(['c'])).set('a2', new Blob(['a']));
    const store = storeWith([local, remote]);
    store.getState().trashBook(local.id);
    store.getState().trashBook(remote.id);
    expect(store.getState().activeBookId).toBeNull();
    store.getState().emptyBookTrash();
    expect(store.getState().books).toEqual([]);
    expect(store.getState().deletedBooks).toEqual([remote.id]);
    expect(store.getState().driveTrash).toEqual(['F']);
    expect(blobs.size).toBe(2);
  });

  it('setCover stores the blob first and carries over the old cover\'s Drive record', async () => {
    const b = book([chapter('# 1')], { cover: { id: 'old', name: 'kapak.jpg', type: 'image/jpeg', size: 1, drive: { fileId: 'D' } } });
    blobs.set('old', new Blob(['o']));
    const store = storeWith([b]);
    await store.getState().setCover(b.id, new Blob(['tiny'], { type: 'image/png' }));
    const cover = store.getState().books[0].cover!;
    expect(cover).toMatchObject({ name: 'kapak.png', type: 'image/png', size: 4, up: true, drive: { fileId: 'D' } });
    expect(blobs.has(cover.id)).toBe(true);
    // The old blob goes only after the write that stops naming it has committed.
    expect(blobs.has('old')).toBe(true);
    expect(store.getState().books[0].metaDirty).toBeUndefined();
  });

  it('setCover fails with the storage error and keeps the old cover', async () => {
    const b = book([chapter('# 1')]);
    const store = createWorkspaceStore({
      media: { ...media, put: async () => Promise.reject(new Error('quota')) },
      workspace: { ...defaultWorkspace(), books: [b] },
    });
    await expect(store.getState().setCover(b.id, new Blob(['x'], { type: 'image/png' }))).rejects.toThrow('quota');
    expect(store.getState().books[0]).toBe(b);
  });
});

describe("the editor's waiting text", () => {
  /** An editor holding `text` for item `id`, offered but not yet handed over. */
  function offer(store: WorkspaceStore, id: string, text: string) {
    store.offerBody(() => store.peekState().setBody(id, text));
  }

  it('is taken before any read or operation, so nothing works on an older text', () => {
    const first = chapter('# One\n\nold words');
    const s = storeWith([book([first])]);
    offer(s, first.id, '# One\n\nold words and new ones');
    expect(mustBeLoaded(s.peekState().books[0]).items[0].body).toBe('# One\n\nold words');
    expect(s.handoff.waiting).toBe(true);
    s.getState().addItem('chapter');
    const items = mustBeLoaded(s.peekState().books[0]).items;
    expect(items[0].body).toBe('# One\n\nold words and new ones');
    expect(items).toHaveLength(2);
    expect(s.peekState().daily.words).toBe(3);
    expect(s.handoff.waiting).toBe(false);
  });

  it.each([
    ['getState', (s: WorkspaceStore) => void s.getState()],
    ['patch', (s: WorkspaceStore) => s.patch(() => ({}))],
    ['setState', (s: WorkspaceStore) => s.setState({ saving: false })],
    ['settle', (s: WorkspaceStore) => s.settle()],
  ])('is taken by %s, once', (_name, read) => {
    const first = chapter('# One\n\n');
    const s = storeWith([book([first])]);
    let handed = 0;
    s.offerBody(() => {
      handed++;
      s.peekState().setBody(first.id, '# One\n\nmore');
    });
    read(s);
    read(s);
    expect(handed).toBe(1);
    expect(mustBeLoaded(s.peekState().books[0]).items[0].body).toBe('# One\n\nmore');
  });
});

describe('chapter targets', () => {
  it('are set and taken away on chapters only, each change travelling like an edit; a value out of bounds changes nothing', () => {
    const part: BookItem = { ...newItem('part', 'I', '', 0), dirty: false };
    const c = chapter('# One');
    const s = storeWith([book([part, c])]);
    s.getState().setTarget(c.id, 3000);
    expect(activeOf(s).items[1]).toMatchObject({ target: 3000, dirty: true });
    const before = s.getState().books;
    for (const bad of [0, -1, 2.5, 2_000_000]) s.getState().setTarget(c.id, bad);
    s.getState().setTarget(c.id, 3000);
    expect(s.getState().books).toBe(before);
    s.getState().setTarget(part.id, 100);
    expect(activeOf(s).items[0]).not.toHaveProperty('target');
    s.getState().setTarget(c.id, null);
    expect(activeOf(s).items[1]).not.toHaveProperty('target');
  });
});
