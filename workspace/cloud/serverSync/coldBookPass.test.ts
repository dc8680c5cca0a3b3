import 'fake-indexeddb/auto';
import { IDBFactory } from 'fake-indexeddb';
import { describe, expect, it } from 'vitest';
import { createKeyValue, type KeyValue } from '../../model/kv';
import { MemoryStorage } from '../../model/testing/memoryStorage';
import type { Book, BookItem } from '../../model/types';
import { createWorkspaceModel, type WorkspaceModel } from '../../model/workspace';
import type { ApiAnswer } from '../account/apiRequest';
import { createPassRunner } from './serverPass';

const synced = (id: string, body: string): BookItem => ({ id, kind: 'chapter', title: '', body, updated: 1, seq: 1, dirty: false });
const book = (id: string, items: BookItem[]): Book => ({ id, title: id, author: '', created: 1, activeId: items[0].id, remote: true, cursor: 1, items });

async function page(kv: KeyValue, storage: MemoryStorage): Promise<WorkspaceModel> {
  const model = createWorkspaceModel(kv, { storage: () => storage });
  await model.store.getState().init();
  return model;
}

describe('a pass over a book whose texts are still on disk', () => {
  it('reads them before it lays the service’s change over them, and every other word stays', async () => {
    const kv = createKeyValue(() => new IDBFactory());
    const storage = new MemoryStorage();
    const first = await page(kv, storage);
    first.store.setState({
      books: [book('open', [synced('o1', '# Open\n\nopen words')]), book('shelved', [synced('s1', '# One\n\nfirst words'), synced('s2', '# Two\n\nsecond words')])],
      activeBookId: 'open',
      saving: true,
    });
    await first.flushSaves();

    const model = await page(kv, storage);
    expect(model.store.getState().books[1].cold).toBe(true);
    model.store.getState().setAccount({ id: 'acc' });
    const answers: Record<string, ApiAnswer> = {
      'GET /books': { status: 200, data: { books: [{ id: 'open' }, { id: 'shelved' }] } },
      'POST /books/open/sync': { status: 200, data: { accepted: {}, items: [], conflicts: [], cursor: 1 } },
      'POST /books/shelved/sync': { status: 200, data: { accepted: {}, items: [{ id: 's2', kind: 'chapter', title: '', body: '# Two\n\nwords from another device', seq: 2 }], conflicts: [], cursor: 2 } },
    };
    const runner = createPassRunner({
      store: model.store,
      patch: model.store.patch,
      now: () => 5,
      ownerGeneration: model.ownerGeneration,
      api: async (path, method = 'GET') => answers[`${method} ${path}`] ?? { status: 404, data: {} },
    });
    await runner.run();
    await model.flushSaves();

    const again = await page(kv, storage);
    const shelved = await again.store.getState().loadBook('shelved');
    expect(shelved!.items.map((i) => i.body)).toEqual(['# One\n\nfirst words', '# Two\n\nwords from another device']);
    const { versions } = await again.readVersions('shelved', shelved!.items[1]);
    expect(versions.map((v) => v.body)).toContain('# Two\n\nsecond words');
  });
});
