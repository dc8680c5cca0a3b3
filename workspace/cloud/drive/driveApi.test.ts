import { describe, expect, it } from 'vitest';
import { createDriveApi, multipartBody, type DriveMetadata } from './driveApi';
import { DriveError, DriveFailure } from './driveFailure';

interface Call {
  url: string;
  method: string;
  headers: Headers;
  body: unknown;
}

/** A fetch that records each request and answers from a list, in turn. */
function recordingFetch(answers: ((call: Call) => Response)[]) {
  const calls: Call[] = [];
  const fetch = async (input: RequestInfo | URL, init: RequestInit = {}) => {
    const call = { url: String(input), method: init.method ?? 'GET', headers: new Headers(init.headers), body: init.body };
    calls.push(call);
    const answer = answers.shift();
    if (!answer) throw new TypeError('network down');
    return answer(call);
  };
  return { calls, fetch: fetch as typeof globalThis.fetch };
}

const json = (value: unknown, init: ResponseInit = {}) => () => new Response(JSON.stringify(value), init);

function api(answers: ((call: Call) => Response)[]) {
  const recorded = recordingFetch(answers);
  const state = { dropped: 0 };
  const client = createDriveApi({
    token: async () => 'T1',
    dropToken: () => state.dropped++,
    origin: 'https://drive.test',
    fetch: recorded.fetch,
    boundary: () => 'twabc123',
  });
  return { client, calls: recorded.calls, state };
}

const file = (id: string) => ({ id, name: `${id}.md`, version: '3', mimeType: 'text/markdown', size: '12', appProperties: { twId: id } });
const meta: DriveMetadata = { name: '01-A.md', mimeType: 'text/markdown', appProperties: { twId: 'a', twKind: 'chapter' } };

describe('drive client', () => {
  it('lists 1001 files in two pages, the second carrying the page token, in order', async () => {
    const first = Array.from({ length: 1000 }, (_, i) => file(`f${i}`));
    const { client, calls } = api([json({ files: first, nextPageToken: 'p2' }), json({ files: [file('last')] })]);
    const files = await client.list("'root' in parents and trashed=false");
    expect(files).toHaveLength(1001);
    expect(files[1000]).toEqual({ id: 'last', name: 'last.md', version: '3', mimeType: 'text/markdown', size: 12, appProperties: { twId: 'last' } });
    const [one, two] = calls.map((c) => new URL(c.url));
    expect(one.pathname).toBe('/drive/v3/files');
    expect([...one.searchParams.keys()]).toEqual(['q', 'pageSize', 'fields', 'spaces']);
    expect(one.search).toContain('q=%27root%27+in+parents+and+trashed%3Dfalse');
    expect(one.searchParams.get('fields')).toBe('nextPageToken,files(id,name,version,mimeType,size,appProperties)');
    expect(two.searchParams.get('pageToken')).toBe('p2');
    expect(calls[0].headers.get('authorization')).toBe('Bearer T1');
  });

  it('skips listed entries without an id and reads a missing size as 0', async () => {
    const { client } = api([json({ files: [{ name: 'x' }, { id: 'f', name: 'F', version: 7 }, 'junk'] })]);
    expect(await client.list('q')).toEqual([{ id: 'f', name: 'F', version: '7', mimeType: '', size: 0, appProperties: {} }]);
  });

  it('creates a folder with name, type, parent and app properties in order', async () => {
    const { client, calls } = api([json({ id: 'F', name: 'Tomewright', version: '1', mimeType: 'application/vnd.google-apps.folder' })]);
    await client.createFolder('Tomewright', 'P', { twRoot: '1' });
    expect(calls[0].method).toBe('POST');
    expect(calls[0].url).toBe('https://drive.test/drive/v3/files?fields=id,name,version,mimeType,size,appProperties');
    expect(calls[0].body).toBe('{"name":"Tomewright","mimeType":"application/vnd.google-apps.folder","parents":["P"],"appProperties":{"twRoot":"1"}}');
    await expect(api([json({ id: 'R' })]).client.createFolder('T', null, {})).resolves.toMatchObject({ id: 'R' });
  });

  it('uploads text as one multipart request: PATCH over a file, POST for a new one', async () => {
    const { client, calls } = api([json({ id: 'a1', version: '5' }), json({ id: 'n1', version: '1' })]);
    expect(await client.uploadMultipart('a1', meta, 'Metin ğ', 'text/markdown')).toEqual({ id: 'a1', version: '5' });
    expect(await client.uploadMultipart(null, { ...meta, parents: ['F'] }, 'x', 'text/markdown')).toEqual({ id: 'n1', version: '1' });
    expect(calls[0].method).toBe('PATCH');
    expect(calls[0].url).toBe('https://drive.test/upload/drive/v3/files/a1?uploadType=multipart&fields=id,version');
    expect(calls[1].method).toBe('POST');
    expect(calls[1].url).toBe('https://drive.test/upload/drive/v3/files?uploadType=multipart&fields=id,version');
    expect(calls[0].headers.get('content-type')).toBe('multipart/related; boundary=twabc123');
  });

  it('frames a multipart body with CR LF and no line end after the closing boundary', () => {
    expect(multipartBody('twB', meta, 'a\nb', 'text/markdown')).toBe(
      '--twB\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n{"name":"01-A.md","mimeType":"text/markdown","appProperties":{"twId":"a","twKind":"chapter"}}\r\n' +
        '--twB\r\nContent-Type: text/markdown; charset=UTF-8\r\n\r\na\nb\r\n--twB--',
    );
  });

  it('uploads a blob by starting a session and putting the bytes there without the token', async () => {
    const { client, calls } = api([() => new Response(null, { status: 200, headers: { location: 'https://drive.test/up/s1' } }), json({ id: 'c1', version: '2' })]);
    const stamp = await client.uploadResumable(null, { name: 'kapak', mimeType: '', appProperties: {} }, new Blob([new Uint8Array(3)]));
    expect(stamp).toEqual({ id: 'c1', version: '2' });
    expect(calls[0].headers.get('x-upload-content-type')).toBe('application/octet-stream');
    expect(calls[0].headers.get('x-upload-content-length')).toBe('3');
    expect(calls[1]).toMatchObject({ url: 'https://drive.test/up/s1', method: 'PUT' });
    expect(calls[1].headers.get('content-type')).toBe('application/octet-stream');
    expect(calls[1].headers.has('authorization')).toBe(false);
  });

  it('fails a resumable start without an upload address as drive 500, sending no bytes', async () => {
    const { client, calls } = api([() => new Response(null, { status: 200 })]);
    await expect(client.uploadResumable('c1', meta, new Blob(['x']))).rejects.toThrow('drive 500');
    expect(calls).toHaveLength(1);
  });

  it('fails a refused upload of the bytes with its status, keeping the token', async () => {
    const { client, state } = api([() => new Response(null, { headers: { location: 'https://drive.test/up' } }), () => new Response(null, { status: 401 })]);
    await expect(client.uploadResumable('c1', meta, new Blob(['x']))).rejects.toEqual(new DriveError(401));
    expect(state.dropped).toBe(0);
  });

  it('turns a refused token into "auth" and forgets it, other statuses into DriveError', async () => {
    const { client, state } = api([() => new Response(null, { status: 401 }), () => new Response(null, { status: 404 }), () => new Response('', { status: 403 })]);
    await expect(client.downloadText('x', 100)).rejects.toEqual(new DriveFailure('auth'));
    expect(state.dropped).toBe(1);
    const missing = await client.patch('x', { trashed: true }).catch((e: unknown) => e);
    expect(missing).toBeInstanceOf(DriveError);
    expect((missing as DriveError).status).toBe(404);
    await expect(client.downloadBlob('x', 100)).rejects.toThrow('drive 403');
  });

  it('reads the change list across pages, leaving out this device’s own writes, and reads a refused token as lost', async () => {
    const { client, calls } = api([
      json({ changes: [{ fileId: 'a', removed: false, file: { version: '5' } }], nextPageToken: 'p2' }),
      json({ changes: [{ fileId: 'b', file: { version: '9' } }], newStartPageToken: 'n3' }),
      json({ changes: [{ fileId: 'a', file: { version: '6' } }], newStartPageToken: 'n4' }),
      json({ changes: [{ fileId: 'a', removed: true }], newStartPageToken: 'n5' }),
      () => new Response(null, { status: 400 }),
    ]);
    const own = (id: string, version: string | undefined) => (id === 'a' && version === '5') || (id === 'b' && version === '9');
    expect(await client.changesSince('p1', own)).toEqual({ changed: false, next: 'n3' });
    expect(new URL(calls[0].url).searchParams.get('includeRemoved')).toBe('true');
    expect(new URL(calls[1].url).searchParams.get('pageToken')).toBe('p2');
    expect(await client.changesSince('n3', own)).toEqual({ changed: true, next: 'n4' });
    expect(await client.changesSince('n4', own)).toEqual({ changed: true, next: 'n5' });
    expect(await client.changesSince('old', own)).toBeNull();
  });

  it('passes a network failure on unchanged', async () => {
    await expect(api([]).client.downloadText('x', 100)).rejects.toThrow('network down');
  });
});
