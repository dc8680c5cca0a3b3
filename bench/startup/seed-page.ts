// Injected into the running workspace page: puts a library in place of the
// guest's, in today's stored layout, through a model of its own, so that the
// next load of the page reads it the way a writer's start-up does.
import { createKeyValue } from '../../workspace/model/kv';
import { createWorkspaceModel } from '../../workspace/model/workspace';
import { defaultWorkspace } from '../../workspace/model/defaults';
import { library } from '../model/library';

const LARGE = 'large, 20 books x 40 ch x 2000 words x 10 versions';

async function clear(): Promise<void> {
  const kv = createKeyValue();
  await kv.batch([], await kv.keys('tomewright:'));
}

/** `large`: twenty books; `one`: the first of them alone; `empty`: nothing stored. */
async function seed(kind: 'large' | 'one' | 'empty'): Promise<{ bytes: number; chapters: number }> {
  await clear();
  if (kind === 'empty') return { bytes: 0, chapters: 0 };
  const whole = library(LARGE);
  const ws = { ...defaultWorkspace(), ...whole, books: kind === 'one' ? whole.books.slice(0, 1) : whole.books, activeBookId: null };
  const model = createWorkspaceModel(createKeyValue(), { storage: () => undefined });
  model.store.setState({ ...ws, saving: true });
  model.store.getState().setSettings({ lang: 'en' });
  await model.flushSaves();
  if (model.store.getState().saveError) throw new Error('the library could not be stored');
  return { bytes: new Blob([JSON.stringify(ws)]).size, chapters: ws.books[0].items.length };
}

(window as unknown as { seedLibrary: typeof seed }).seedLibrary = seed;
