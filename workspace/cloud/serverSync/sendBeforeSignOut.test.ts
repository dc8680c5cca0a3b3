import { describe, expect, it } from 'vitest';
import type { WorkspaceStore } from '../../model/store';
import type { Book } from '../../model/types';
import { sendBeforeSignOut } from './sendBeforeSignOut';

const waiting: Book = { id: 'b', title: 'Novel', author: '', created: 0, activeId: '', remote: true, items: [{ id: 'i', kind: 'chapter', title: '', body: 'x', updated: 0, seq: 1, dirty: true }] };
const clean: Book = { ...waiting, items: [{ ...waiting.items[0], dirty: false }] };

function world(online: boolean, passSends: boolean) {
  let state = { books: [waiting], deletedBooks: ['gone'] };
  const order: string[] = [];
  const store = { getState: () => state } as unknown as WorkspaceStore;
  const sync = {
    idle: async () => void order.push('idle'),
    run: async () => {
      order.push('run');
      if (passSends) state = { books: [clean], deletedBooks: [] };
    },
  };
  return { send: () => sendBeforeSignOut(store, sync, () => online), order };
}

describe('sending before signing out', () => {
  it('waits for a running pass, then runs one more, and reports nothing left when all went up', async () => {
    const w = world(true, true);
    expect(await w.send()).toBeNull();
    expect(w.order).toEqual(['idle', 'run']);
  });

  it.each([
    ['offline', false, false],
    ['a pass that could not send', true, false],
  ])('%s names what stays behind, book by book', async (_, online, sends) => {
    const w = world(online, sends);
    expect(await w.send()).toEqual({ books: [{ id: 'b', title: 'Novel', count: 1 }], deletions: 1 });
    expect(w.order).toEqual(online ? ['idle', 'run'] : []);
  });
});
