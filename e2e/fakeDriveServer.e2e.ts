// The Drive client and passes over real sockets: a connection dropped after
// Drive made the change, a slow answer and a refused token, each followed by a
// pass that completes with nothing doubled.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createWorkspaceStore } from '../workspace/model/store';
import { createDriveApi } from '../workspace/cloud/drive/driveApi';
import { DriveFailure } from '../workspace/cloud/drive/driveFailure';
import { runDrivePass } from '../workspace/cloud/drive/drivePass';
import { memoryMedia } from '../workspace/cloud/drive/testing/driveDevice';
import { startFakeDriveServer, type FakeDriveServer } from './fakeDriveServer';

let server: FakeDriveServer;
beforeAll(async () => {
  server = await startFakeDriveServer();
});
afterAll(() => server.close());

describe('the fake Drive over HTTP', () => {
  it('survives a dropped connection, a slow answer and a refused token', async () => {
    const { drive, origin } = server;
    const media = memoryMedia();
    const store = createWorkspaceStore({ media });
    store.setState({ ready: true, settings: { ...store.getState().settings, lang: 'en' } });
    const id = store.getState().addBook();
    const token = { value: 'tok-http-1', n: 1 };
    const api = createDriveApi({ token: async () => token.value, dropToken: () => (token.value = `tok-http-${++token.n}`), origin });
    const pass = () => runDrivePass({ store, media, api, token: async () => token.value, generation: () => 0, connected: () => true, now: Date.now });

    drive.failAt(5, 'drop'); // the book folder is made, the answer lost
    await expect(pass()).rejects.toThrow(TypeError);
    await pass();
    expect(drive.live().filter((f) => f.appProperties.twBook === id && f.mimeType.endsWith('folder'))).toHaveLength(1);

    const item = store.getState().books[0].items[0].id;
    store.getState().setBody(item, '# Slow\n\nand steady');
    drive.slowMs = 300;
    drive.failAt(4, 'slow');
    await pass();
    drive.failAt(2, '401');
    await expect(pass()).rejects.toEqual(new DriveFailure('auth'));
    expect(token.value).toBe('tok-http-2');
    store.getState().setBody(item, '# Slow\n\nand steady, again');
    await pass();
    const files = drive.live().filter((f) => f.appProperties.twId === item);
    expect(files.map((f) => drive.text(f))).toEqual(['# Slow\n\nand steady, again']);
  });
});
