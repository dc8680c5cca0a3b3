import 'fake-indexeddb/auto';
import { beforeEach, describe, expect, it } from 'vitest';
import type { KeyValue } from './kv';
import { pieceId, versionPrefix } from './storedLayout';
import { profile } from './testing/pages';
import type { WorkspaceModel } from './workspace';
import { mustBeLoaded } from './helpers';

let { storage, inner, start } = profile();
beforeEach(() => void ({ storage, inner, start } = profile()));

/** A book whose open chapter has `n` milestones, committed. */
async function withMilestones(n: number) {
  const m = await start();
  const s = () => m.store.getState();
  s().addBook();
  const book = s().books[0].id;
  const item = s().books[0].activeId;
  for (let i = 0; i < n; i++) {
    s().setBody(item, `# Chapter\n\nDraft ${i}.`);
    s().snapshot(item, 'manual');
  }
  await m.flushSaves();
  return { m, s, book, item, piece: pieceId(book, item) };
}

const current = (m: WorkspaceModel, book: string, item: string) => mustBeLoaded(m.store.getState().books.find((b) => b.id === book)!).items.find((i) => i.id === item)!;
/** The milestones of an item (a first edit takes an automatic version too), newest first. */
const bodies = async (m: WorkspaceModel, book: string, item: string) =>
  (await m.readVersions(book, current(m, book, item), { limit: Infinity })).versions.filter((v) => v.label === 'manual').map((v) => v.body);

describe('versions in records of their own', () => {
  it('are written once each, and a page shows the versions not yet written beside the stored ones', async () => {
    const puts: string[] = [];
    const counting: KeyValue = { ...inner, batch: (p, d, x) => (puts.push(...p.map(([k]) => k)), inner.batch(p, d, x)) };
    const m = await start(counting);
    const s = () => m.store.getState();
    s().addBook();
    const book = s().books[0].id;
    const item = s().books[0].activeId;
    s().setBody(item, 'one');
    s().snapshot(item, 'manual');
    await m.flushSaves();
    s().setBody(item, 'two');
    s().snapshot(item, 'manual');
    expect(await bodies(m, book, item)).toEqual(['two', 'one']);
    await m.flushSaves();
    const written = puts.filter((k) => k.startsWith(versionPrefix(null, pieceId(book, item))));
    expect(new Set(written).size).toBe(written.length);
    expect(written.length).toBe(current(m, book, item).history!.own);
    expect(await bodies(await start(), book, item)).toEqual(['two', 'one']);
  });

  it('taken just before the page goes away come back from the journal', async () => {
    const { book, item } = await withMilestones(2);
    // The database never sees the next write: the page is gone first.
    const gone: KeyValue = { ...inner, batch: () => new Promise(() => undefined) };
    const leaving = await start(gone);
    leaving.store.getState().openBook(book);
    leaving.store.getState().setBody(item, '# Chapter\n\nLast words.');
    leaving.store.getState().snapshot(item, 'manual');
    leaving.pageHidden();
    const next = await start();
    expect(current(next, book, item).body).toBe('# Chapter\n\nLast words.');
    expect(await bodies(next, book, item)).toEqual(['# Chapter\n\nLast words.', '# Chapter\n\nDraft 1.', '# Chapter\n\nDraft 0.']);
    await next.flushSaves();
    expect(storage.length).toBe(0);
    expect(await bodies(await start(), book, item)).toEqual(['# Chapter\n\nLast words.', '# Chapter\n\nDraft 1.', '# Chapter\n\nDraft 0.']);
  });

  it('go with their item when it is deleted for good, and a damaged record is skipped', async () => {
    const { m: first, book, item, piece } = await withMilestones(3);
    const [newest] = (await first.readVersions(book, current(first, book, item))).versions;
    await inner.set(versionPrefix(null, piece) + newest.key, 'not a version');
    const m = await start();
    const s = () => m.store.getState();
    expect(await bodies(m, book, item)).toEqual(['# Chapter\n\nDraft 1.', '# Chapter\n\nDraft 0.']);
    s().openBook(book);
    s().addItem('chapter');
    s().trashItem(item);
    s().purgeItem(item);
    await m.flushSaves();
    expect(await inner.keys(versionPrefix(null, piece))).toEqual([]);
  });
});
