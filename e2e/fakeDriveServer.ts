// The fake Drive over real HTTP on 127.0.0.1, for clients outside a browser
// page's request interception. A dropped call closes the socket mid-answer,
// after the change was made, as a lost connection does.
import { createServer, type IncomingMessage, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { FakeDrive } from '../workspace/cloud/drive/testing/fakeDrive';

/** A request body beyond this is refused: the fake holds everything in memory. */
const MAX_BODY = 64 * 1024 * 1024;

const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-headers': 'authorization, content-type, x-upload-content-type, x-upload-content-length',
  'access-control-allow-methods': 'GET, POST, PATCH, PUT, OPTIONS',
  'access-control-expose-headers': 'location',
};

async function readBody(req: IncomingMessage): Promise<Uint8Array | null> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of req) {
    size += (chunk as Buffer).length;
    if (size > MAX_BODY) return null;
    chunks.push(chunk as Buffer);
  }
  return new Uint8Array(Buffer.concat(chunks));
}

export interface FakeDriveServer {
  drive: FakeDrive;
  origin: string;
  close(): Promise<void>;
}

export async function startFakeDriveServer(): Promise<FakeDriveServer> {
  let drive!: FakeDrive;
  const server: Server = createServer(async (req, res) => {
    if (req.method === 'OPTIONS') return void res.writeHead(204, CORS).end();
    const body = await readBody(req);
    if (body === null) return void res.writeHead(413, CORS).end();
    const headers = new Headers();
    for (const [key, value] of Object.entries(req.headers)) if (typeof value === 'string') headers.set(key, value);
    const method = req.method ?? 'GET';
    const request = new Request(drive.origin + (req.url ?? '/'), { method, headers, body: method === 'GET' || !body.length ? undefined : body.slice() });
    const { response, drop, delay } = await drive.handle(request);
    if (delay) await new Promise((r) => setTimeout(r, delay));
    if (drop) return void req.socket.destroy();
    const out: Record<string, string> = { ...CORS };
    response.headers.forEach((value, key) => (out[key] = value));
    res.writeHead(response.status, out).end(Buffer.from(await response.arrayBuffer()));
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  drive = new FakeDrive(origin);
  return {
    drive,
    origin,
    close: () => new Promise((done) => server.close(() => done())),
  };
}
