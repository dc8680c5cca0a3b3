// Runs in a browser (Chromium, or the desktop program's WebKitGTK): the cost of
// saving at three library sizes in the real IndexedDB. The baseline is the
// whole Workspace written as one record, as the store was kept before; against
// it, the save of one keystroke's change written in pieces, the start-up read
// of the stored library beside that of an empty one, and the first page of a
// chapter's versions as the Versions tab reads it.
import { createKeyValue } from '../../workspace/model/kv';
import { loadOwner } from '../../workspace/model/loadOwner';
import { createWorkspaceModel } from '../../workspace/model/workspace';
import { defaultWorkspace } from '../../workspace/model/defaults';
import { library, SIZES } from './library';
import { measure, type Figure } from '../mainThread';



const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
function medianFigure(figures: Figure[]): Figure {
  return { wallMs: median(figures.map((f) => f.wallMs)), blockedMs: median(figures.map((f) => f.blockedMs)) };
}

async function clear(): Promise<void> {
  const kv = createKeyValue();
  const keys = await kv.keys('tomewright:');
  await kv.batch([], keys);
}

async function run() {
  const kv = createKeyValue();
  await kv.set('warm-up', 1);
  const rows = [];
  const sizes = Object.keys(SIZES) as (keyof typeof SIZES)[];
  // The first size runs twice so that warming the engine up is not counted against it.
  for (const [n, size] of [sizes[0], ...sizes].entries()) {
    await clear();
    const ws = library(size);
    const bytes = new Blob([JSON.stringify(ws)]).size;
    const whole: Figure[] = [];
    for (let i = 0; i < 3; i++) whole.push(await measure(() => kv.set('tomewright:platform:v1:bench', ws)));
    const wholeLoad = await measure(() => kv.get('tomewright:platform:v1:bench'));
    await kv.del('tomewright:platform:v1:bench');

    // The library as a writer has it: stored in pieces, open in the store.
    const model = createWorkspaceModel(kv, { storage: () => undefined });
    model.store.setState({ ...ws });
    const first = await measure(async () => {
      model.store.getState().setSettings({ fontSize: 21 });
      await model.flushSaves();
    });
    const book = ws.books[0];
    const itemId = book.items[book.items.length - 1].id;
    let body = book.items[book.items.length - 1].body;
    const pieces: Figure[] = [];
    for (let i = 0; i < 5; i++) {
      body += ' word';
      pieces.push(
        await measure(async () => {
          model.store.getState().setBody(itemId, body);
          await model.flushSaves();
        }),
      );
    }
    const loads: Figure[] = [];
    const emptyLoads: Figure[] = [];
    for (let i = 0; i < 3; i++) {
      loads.push(await measure(() => loadOwner(kv, null, defaultWorkspace(), Date.now(), null)));
      emptyLoads.push(await measure(() => loadOwner(kv, 'nobody', defaultWorkspace(), Date.now(), null)));
    }
    // A chapter as a later start holds it: counts only, its versions on disk.
    const loaded = await loadOwner(kv, null, defaultWorkspace(), Date.now(), null);
    const chapter = loaded.workspace.books[1]?.items[0] ?? loaded.workspace.books[0].items[0];
    const bookId = (loaded.workspace.books[1] ?? loaded.workspace.books[0]).id;
    const versionPages: Figure[] = [];
    for (let i = 0; i < 3; i++) versionPages.push(await measure(() => model.readVersions(bookId, chapter)));
    if (n === 0) continue;
    rows.push({
      size,
      bytes,
      whole: medianFigure(whole),
      wholeLoad,
      first,
      pieces: medianFigure(pieces),
      load: medianFigure(loads),
      emptyLoad: medianFigure(emptyLoads),
      versionPage: medianFigure(versionPages),
      versions: chapter.history ? chapter.history.own + chapter.history.incoming + chapter.history.pinned : 0,
    });
  }
  await clear();
  return rows;
}

(window as unknown as { runSaveBench: typeof run }).runSaveBench = run;
