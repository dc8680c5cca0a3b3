// The guest's writing log through the fake Drive: two devices see one
// history, each writes only its own file, and hostile files count for nothing.
import 'fake-indexeddb/auto';
import { describe, expect, it } from 'vitest';
import { IDBFactory } from 'fake-indexeddb';
import { createKeyValue } from '../../model/kv';
import { createWorkspaceStore } from '../../model/store';
import { defaultWorkspace } from '../../model/defaults';
import { recordWriting } from '../../model/history/recordWriting';
import { createWritingHistory } from '../../model/history/writingHistory';
import { dailyFigures } from '../../model/history/historyFigures';
import { FakeDrive } from '../drive/testing/fakeDrive';
import { memoryMedia, testDevice } from '../drive/testing/driveDevice';
import { createDriveHistory, historyFileName } from './driveHistory';
import { activeBook } from '../../model/helpers';

const words = (n: number, stem: string) => Array.from({ length: n }, (_, i) => `${stem}${i}`).join(' ');

async function writer(drive: FakeDrive, device: string) {
  const store = createWorkspaceStore({ media: memoryMedia(), workspace: defaultWorkspace() });
  const history = createWritingHistory({ kv: createKeyValue(() => new IDBFactory()), device });
  const t = testDevice(drive, null, true, { store, history: createDriveHistory(history) });
  recordWriting(store, history);
  await history.load(null);
  const type = (text: string) => {
    const s = store.getState();
    if (!s.activeBookId) s.addBook();
    const book = activeBook(store.getState())!;
    const item = book.items.find((i) => i.id === book.activeId)!;
    store.getState().setBody(item.id, `${item.body} ${text}`);
  };
  const total = () => [...dailyFigures(history.entries()).values()].reduce((sum, d) => sum + d.added, 0);
  return { ...t, history, type, total };
}

describe('the writing log on Drive', () => {
  it('120 words on one device and 80 on the other are 200 on both, and a pass over nothing new writes nothing', async () => {
    const drive = new FakeDrive();
    const a = await writer(drive, 'dev-a');
    const b = await writer(drive, 'dev-b');
    a.type(words(120, 'a'));
    b.type(words(80, 'b'));
    await a.pass();
    await b.pass();
    await a.pass();
    expect([a.total(), b.total()]).toEqual([200, 200]);
    const files = [...drive.files.values()].filter((f) => f.appProperties.twKind === 'history').map((f) => f.name).sort();
    expect(files).toEqual([historyFileName('dev-a'), historyFileName('dev-b')]);

    const before = drive.calls.length;
    await a.pass();
    expect(drive.calls.slice(before).filter((c) => c.method !== 'GET')).toEqual([]);
  });

  it('a file that speaks for another device, a damaged one, or one too big counts for nothing', async () => {
    const drive = new FakeDrive();
    const a = await writer(drive, 'dev-a');
    a.type(words(5, 'a'));
    await a.pass();
    const root = [...drive.files.values()].find((f) => f.appProperties.twRoot)!;
    const forged = { id: 'x1', device: 'dev-a', day: '2026-12-01', start: 1, end: 2, book: '', items: [], added: 9999, removed: 0 };
    drive.put({ name: 'h1.json', parents: [root.id], mimeType: 'application/json', appProperties: { twKind: 'history', twDevice: 'dev-z' } }, JSON.stringify({ entries: [forged] }));
    drive.put({ name: 'h2.json', parents: [root.id], mimeType: 'application/json', appProperties: { twKind: 'history', twDevice: 'dev-y' } }, '{"entries": [');
    drive.put({ name: 'h3.json', parents: [root.id], mimeType: 'application/json', appProperties: { twKind: 'history', twDevice: 'dev-w' } }, `{"entries":[],"pad":"${'x'.repeat(5 * 1024 * 1024)}"}`);
    await a.pass();
    expect(a.total()).toBe(5);
  });
});
