// Plain HTTP to the real account service from the simulator's own process:
// one call, the whole answer read, from a chosen loopback address (the
// service counts sign-up ceremonies per address, and a soak makes thousands).
import { request, Agent } from 'node:http';

export interface HttpAnswer {
  status: number;
  headers: Record<string, string>;
  body: string;
}

export interface HttpCall {
  method: string;
  path: string;
  headers?: Record<string, string>;
  body?: string;
  from?: string;
}

export function httpCall(origin: string, call: HttpCall, agent?: Agent): Promise<HttpAnswer> {
  const url = new URL(call.path, origin);
  return new Promise((resolve, reject) => {
    const req = request(
      {
        host: '127.0.0.1',
        port: url.port,
        path: url.pathname + url.search,
        method: call.method,
        headers: { host: url.host, ...(call.headers ?? {}) },
        localAddress: call.from,
        agent,
      },
      (res) => {
        const chunks: Buffer[] = [];
        res.on('data', (c: Buffer) => chunks.push(c));
        res.on('end', () => {
          const headers: Record<string, string> = {};
          for (const [k, v] of Object.entries(res.headers)) if (typeof v === 'string') headers[k] = v;
          const cookie = res.headers['set-cookie'];
          if (cookie) headers['set-cookie'] = cookie.join('\n');
          resolve({ status: res.statusCode ?? 0, headers, body: Buffer.concat(chunks).toString('utf8') });
        });
        res.on('error', reject);
      },
    );
    req.on('error', reject);
    req.end(call.body);
  });
}
