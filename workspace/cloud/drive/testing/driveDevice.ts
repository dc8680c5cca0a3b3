// A device for Drive tests: a real WorkspaceStore with media kept in memory,
// the real Drive client and passes against a shared fake Drive.
import type { MediaStore } from '../../../model/media';
import { createWorkspaceStore, type WorkspaceStore } from '../../../model/store';
import type { Account } from '../../../model/types';
import type { Deadlines } from '../../boundedFetch';
import { createDriveApi } from '../driveApi';
import { runDrivePass, type ChangeMark } from '../drivePass';
import type { FakeDrive } from './fakeDrive';
import type { DriveHistory } from '../../history/driveHistory';

export function memoryMedia(): MediaStore & { blobs: Map<string, Blob> } {
  const blobs = new Map<string, Blob>();
  const fresh = new Set<string>();
  return {
    blobs,
    fresh,
    put: async (id, blob) => void (blobs.set(id, blob), fresh.add(id)),
    get: async (id) => blobs.get(id),
    delete: async (id) => void blobs.delete(id),
  };
}

export interface TestDevice {
  store: WorkspaceStore;
  media: ReturnType<typeof memoryMedia>;
  pass(): Promise<void>;
  /** What an owner switch does to the store, without storage. */
  switchTo(account: Account | null): void;
  /** The token this device presents; a new one after Drive refused the old. */
  token: { value: string };
}

let devices = 0;

export interface DeviceOptions {
  /** A store of the caller's (one with persistence behind it), else a bare store. */
  store?: WorkspaceStore;
  deadlines?: Deadlines;
  /** The guest's writing log, sent with each pass. */
  history?: DriveHistory;
}

export function testDevice(drive: FakeDrive, account: Account | null = null, changeList = false, options: DeviceOptions = {}): TestDevice {
  const media = memoryMedia();
  const store = options.store ?? createWorkspaceStore({ media });
  store.setState({ ready: true, owner: account?.id ?? null, account, settings: { ...store.getState().settings, lang: 'en' } });
  let generation = 0;
  const token = { value: `tok-${++devices}-1` };
  let turn = 1;
  const changeMarks = changeList ? new Map<string, ChangeMark>() : undefined;
  const api = createDriveApi({
    token: async () => token.value,
    dropToken: () => (token.value = `tok-${devices}-${++turn}`),
    origin: drive.origin,
    fetch: (input, init) => drive.fetch(input, init),
    deadlines: options.deadlines,
  });
  return {
    store,
    media,
    token,
    pass: () => runDrivePass({ store, media, api, token: async () => token.value, generation: () => generation, connected: () => true, now: Date.now, changeMarks, history: options.history }),
    switchTo(next) {
      generation++;
      store.setState({ owner: next?.id ?? null, account: next, books: [], driveTrash: [], activeBookId: null });
    },
  };
}

/** A book made through the store's own operations, open, with one chapter per body. */
export function writeBook(dev: TestDevice, title: string, bodies: string[]): string {
  const s = dev.store.getState;
  const id = s().addBook();
  s().updateBook(id, { title });
  for (let i = 1; i < bodies.length; i++) s().addItem('chapter');
  const items = s().books.find((b) => b.id === id)!.items;
  bodies.forEach((body, i) => s().setBody(items[i].id, body));
  return id;
}
