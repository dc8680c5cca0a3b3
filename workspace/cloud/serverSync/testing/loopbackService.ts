// A tiny stand-in for the account service on 127.0.0.1, for tests of what
// the workspace does with the service's answers: each request is answered by
// the test's own handler, which may answer, stall or trickle as it likes.
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { createApiClient, type ApiClient } from '../../account/apiRequest';
import type { Deadlines } from '../../boundedFetch';

export interface ServiceCall {
  method: string;
  path: string;
  body: unknown;
}

export type Handler = (call: ServiceCall, res: ServerResponse) => void;

export interface LoopbackService {
  origin: string;
  /** The workspace's real client, as the desktop program uses it, pointed here. */
  client: ApiClient;
  calls: ServiceCall[];
  /** Replaces how requests are answered from now on. */
  answer(handler: Handler): void;
  close(): Promise<void>;
}

/** Answers with JSON, as the service does. */
export function sendJson(res: ServerResponse, status: number, value: unknown): void {
  res.writeHead(status, { 'content-type': 'application/json' });
  res.end(JSON.stringify(value));
}

async function readBody(req: IncomingMessage): Promise<unknown> {
  const chunks: Buffer[] = [];
  for await (const chunk of req) chunks.push(chunk as Buffer);
  const text = Buffer.concat(chunks).toString('utf8');
  try {
    return text ? JSON.parse(text) : undefined;
  } catch {
    return text;
  }
}

export async function loopbackService(handler: Handler, deadlines?: Deadlines): Promise<LoopbackService> {
  let handle = handler;
  const calls: ServiceCall[] = [];
  const server = createServer((req, res) => {
    void readBody(req).then((body) => {
      const call = { method: req.method ?? 'GET', path: (req.url ?? '').replace(/^\/api/, ''), body };
      calls.push(call);
      handle(call, res);
    });
  });
  await new Promise<void>((done) => server.listen(0, '127.0.0.1', done));
  const origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  const client = createApiClient({
    fetch: (...args) => fetch(...args),
    bridge: { core: { invoke: async () => 'test-token' }, accountServiceOrigin: origin },
    deadlines,
  });
  return {
    origin,
    client,
    calls,
    answer: (next) => void (handle = next),
    close: () =>
      new Promise<void>((done) => {
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}
