// An in-memory Drive v3 of the calls the mirror makes, answering standard
// Requests: listings with the query forms the mirror uses and paging, folder
// creation, patches, downloads, multipart and resumable uploads, `about`, the
// trash, versions that rise with every change, 401 for a refused token and 404
// for unknown ids. Switches make the Nth call fail, hang or answer slowly.

export const FOLDER = 'application/vnd.google-apps.folder';

export interface FakeFile {
  id: string;
  name: string;
  mimeType: string;
  parents: string[];
  appProperties: Record<string, string>;
  trashed: boolean;
  version: number;
  content: Uint8Array;
  /** The size the listing claims, when it lies about the content's. */
  listedSize?: number;
}

/** What the Nth call does instead of answering: 500, 401, a 403 rate limit, a dropped connection after the change is made, a slow answer, or none ever. */
export type Failure = '500' | '401' | '403' | 'drop' | 'slow' | 'hang';

export interface CallRecord {
  n: number;
  method: string;
  path: string;
  query: string;
}

export class DroppedConnection extends Error {}

const json = (value: unknown, status = 200, headers: Record<string, string> = {}) =>
  new Response(JSON.stringify(value), { status, headers: { 'content-type': 'application/json', ...headers } });
const error = (status: number, message = 'error') => json({ error: { code: status, message } }, status);

function clauses(q: string): string[] {
  const out: string[] = [];
  let depth = 0;
  let start = 0;
  let quoted = false;
  for (let i = 0; i < q.length; i++) {
    const c = q[i];
    if (c === '\\') {
      i++;
      continue;
    }
    if (c === "'") quoted = !quoted;
    if (quoted) continue;
    if (c === '{') depth++;
    if (c === '}') depth--;
    if (depth === 0 && q.startsWith(' and ', i)) {
      out.push(q.slice(start, i).trim());
      start = i + 5;
      i += 4;
    }
  }
  out.push(q.slice(start).trim());
  return out;
}

const LITERAL = "'((?:[^'\\\\]|\\\\.)*)'";
const unquote = (s: string) => s.replace(/\\(.)/g, '$1');

type Filter = (f: FakeFile, drive: FakeDrive) => boolean;

function parseQuery(q: string): Filter[] | null {
  const filters: Filter[] = [];
  for (const clause of clauses(q)) {
    let m: RegExpMatchArray | null;
    if ((m = clause.match(new RegExp(`^${LITERAL} in parents$`)))) {
      const parent = unquote(m[1]);
      filters.push((f) => f.parents.includes(parent));
    } else if ((m = clause.match(new RegExp(`^mimeType\\s*=\\s*${LITERAL}$`)))) {
      const type = unquote(m[1]);
      filters.push((f) => f.mimeType === type);
    } else if (/^trashed\s*=\s*false$/.test(clause)) {
      filters.push((f, d) => !d.isTrashed(f));
    } else if ((m = clause.match(new RegExp(`^appProperties has \\{ key=${LITERAL} and value=${LITERAL} \\}$`)))) {
      const key = unquote(m[1]);
      const value = unquote(m[2]);
      filters.push((f) => f.appProperties[key] === value);
    } else return null;
  }
  return filters;
}

function multipartParts(body: Uint8Array, boundary: string): { meta: Record<string, unknown>; content: Uint8Array } | null {
  const text = new TextDecoder().decode(body);
  const parts = text.split(`--${boundary}`);
  // '', meta part, content part, '--'
  if (parts.length !== 4 || parts[0] !== '' || parts[3] !== '--') return null;
  const part = (p: string) => {
    const at = p.indexOf('\r\n\r\n');
    if (!p.startsWith('\r\n') || at < 0 || !p.endsWith('\r\n')) return null;
    return p.slice(at + 4, -2);
  };
  const meta = part(parts[1]);
  const content = part(parts[2]);
  if (meta === null || content === null) return null;
  try {
    return { meta: JSON.parse(meta), content: new TextEncoder().encode(content) };
  } catch {
    return null;
  }
}

export class FakeDrive {
  files = new Map<string, FakeFile>();
  calls: CallRecord[] = [];
  failures = new Map<number, Failure>();
  /** Calls of the Drive API counted so far (not the fake's own control calls). */
  count = 0;
  email = 'writer@example.com';
  /** Tokens Drive refuses from now on. */
  refused = new Set<string>();
  slowMs = 2000;
  private nextId = 1;
  private versionClock = 1;
  /** Every change, by file id, in order: what Drive's change list reports. */
  changeLog: string[] = [];
  private sessions = new Map<string, { fileId: string | null; meta: Record<string, unknown>; type: string }>();

  constructor(readonly origin = 'https://drive.fake') {}

  private tick(id: string): number {
    this.changeLog.push(id);
    return this.versionClock++;
  }

  /** Forgets the change list, as Drive does with page tokens that are too old. */
  expireChanges(): void {
    this.changeEpoch++;
  }

  private changeEpoch = 1;

  /** Fails the Nth call (1-based, counted from now). */
  failAt(n: number, failure: Failure): void {
    this.failures.set(this.count + n, failure);
  }

  isTrashed(f: FakeFile): boolean {
    for (let cur: FakeFile | undefined = f, depth = 0; cur && depth < 50; depth++) {
      if (cur.trashed) return true;
      cur = cur.parents.length ? this.files.get(cur.parents[0]) : undefined;
    }
    return false;
  }

  live(): FakeFile[] {
    return [...this.files.values()].filter((f) => !this.isTrashed(f));
  }

  text(f: FakeFile): string {
    return new TextDecoder().decode(f.content);
  }

  /** Adds or changes a file as another device or the writer in Drive's own page would. */
  put(partial: Partial<FakeFile> & { name: string }, content?: string): FakeFile {
    const id = partial.id ?? `f${this.nextId++}`;
    const file: FakeFile = {
      id,
      mimeType: 'text/markdown',
      parents: [],
      appProperties: {},
      trashed: false,
      content: new Uint8Array(),
      ...partial,
      version: this.tick(id),
    };
    if (content !== undefined) file.content = new TextEncoder().encode(content);
    this.files.set(file.id, file);
    return file;
  }

  change(id: string, change: Partial<FakeFile>, content?: string): FakeFile {
    const file = this.files.get(id)!;
    Object.assign(file, change, { version: this.tick(id) });
    if (content !== undefined) file.content = new TextEncoder().encode(content);
    return file;
  }

  resource(f: FakeFile) {
    const out: Record<string, unknown> = { id: f.id, name: f.name, version: String(f.version), mimeType: f.mimeType, appProperties: f.appProperties };
    if (f.mimeType !== FOLDER) out.size = String(f.listedSize ?? f.content.length);
    return out;
  }

  /** The Drive API as `fetch`: a dropped connection rejects like the platform's fetch. */
  fetch = async (input: RequestInfo | URL, init?: RequestInit): Promise<Response> => {
    const request = new Request(input, init);
    if (this.failures.get(this.count + 1) === 'hang') {
      this.count++;
      // Takes the request and never answers; only the caller's deadline ends the wait.
      return new Promise<Response>((_, reject) => request.signal.addEventListener('abort', () => reject(request.signal.reason), { once: true }));
    }
    const { response, drop, delay } = await this.handle(request);
    if (delay) await new Promise((r) => setTimeout(r, delay));
    if (drop) throw new TypeError('Failed to fetch');
    return response;
  };

  async handle(request: Request): Promise<{ response: Response; drop?: boolean; delay?: number }> {
    const url = new URL(request.url);
    const n = ++this.count;
    this.calls.push({ n, method: request.method, path: url.pathname, query: url.search });
    const failure = this.failures.get(n);
    if (failure === '500') return { response: error(500) };
    if (failure === '403') return { response: error(403, 'User rate limit exceeded') };
    const token = request.headers.get('authorization')?.replace(/^Bearer /, '') ?? '';
    const session = url.pathname.startsWith('/upload/session/');
    if (!session) {
      if (failure === '401' && token) this.refused.add(token);
      if (!token.startsWith('tok') || this.refused.has(token)) return { response: error(401, 'Invalid Credentials') };
    }
    const response = await this.route(request, url);
    return { response, drop: failure === 'drop', delay: failure === 'slow' ? this.slowMs : 0 };
  }

  private async route(request: Request, url: URL): Promise<Response> {
    const path = url.pathname;
    const method = request.method;
    const params = url.searchParams;
    let m: RegExpMatchArray | null;
    if (method === 'GET' && path === '/drive/v3/about') return json({ user: { emailAddress: this.email } });
    if (method === 'GET' && path === '/drive/v3/files') return this.list(params);
    if (method === 'GET' && path === '/drive/v3/changes/startPageToken') return json({ startPageToken: `${this.changeEpoch}.${this.changeLog.length}` });
    if (method === 'GET' && path === '/drive/v3/changes') return this.changes(params);
    if (method === 'POST' && path === '/drive/v3/files') {
      const body = (await request.json().catch(() => null)) as Record<string, unknown> | null;
      if (!body || typeof body.name !== 'string') return error(400);
      return json(this.resource(this.create(body, new Uint8Array())));
    }
    if ((m = path.match(/^\/drive\/v3\/files\/([^/]+)$/))) {
      const file = this.files.get(decodeURIComponent(m[1]));
      if (!file) return error(404, 'File not found');
      if (method === 'GET' && params.get('alt') === 'media') return new Response(file.content.slice(), { headers: { 'content-type': file.mimeType } });
      if (method === 'PATCH') {
        const body = (await request.json().catch(() => null)) as Record<string, unknown> | null;
        if (!body) return error(400);
        this.apply(file, body);
        file.version = this.tick(file.id);
        return json({ id: file.id, version: String(file.version) });
      }
    }
    if ((m = path.match(/^\/upload\/drive\/v3\/files(?:\/([^/]+))?$/)) && (method === 'POST' || method === 'PATCH')) {
      const fileId = m[1] ? decodeURIComponent(m[1]) : null;
      if ((method === 'PATCH') !== (fileId !== null)) return error(400);
      if (fileId && !this.files.has(fileId)) return error(404, 'File not found');
      const body = new Uint8Array(await request.arrayBuffer());
      if (params.get('uploadType') === 'multipart') {
        const boundary = request.headers.get('content-type')?.match(/^multipart\/related; boundary=(.+)$/)?.[1];
        const parts = boundary ? multipartParts(body, boundary) : null;
        if (!parts) return error(400, 'Malformed multipart body');
        const file = this.write(fileId, parts.meta, parts.content);
        return json({ id: file.id, version: String(file.version) });
      }
      if (params.get('uploadType') === 'resumable') {
        const sid = `s${this.nextId++}`;
        let meta: Record<string, unknown>;
        try {
          meta = JSON.parse(new TextDecoder().decode(body));
        } catch {
          return error(400);
        }
        this.sessions.set(sid, { fileId, meta, type: request.headers.get('x-upload-content-type') ?? '' });
        return new Response(null, { status: 200, headers: { location: `${this.origin}/upload/session/${sid}` } });
      }
      return error(400);
    }
    if ((m = path.match(/^\/upload\/session\/([^/]+)$/)) && method === 'PUT') {
      const s = this.sessions.get(m[1]);
      if (!s) return error(404);
      this.sessions.delete(m[1]);
      const file = this.write(s.fileId, { ...s.meta, mimeType: s.meta.mimeType || s.type }, new Uint8Array(await request.arrayBuffer()));
      return json({ id: file.id, version: String(file.version) });
    }
    return error(404, 'Not found');
  }

  private list(params: URLSearchParams): Response {
    const filters = parseQuery(params.get('q') ?? '');
    if (!filters) return error(400, 'Invalid query');
    const size = Math.min(1000, Number(params.get('pageSize') ?? 100) || 100);
    const offset = Number(params.get('pageToken') ?? 0) || 0;
    const all = [...this.files.values()].filter((f) => filters.every((ok) => ok(f, this)));
    const page = all.slice(offset, offset + size).map((f) => this.resource(f));
    const next = offset + size < all.length ? { nextPageToken: String(offset + size) } : {};
    return json({ files: page, ...next });
  }

  private changes(params: URLSearchParams): Response {
    const [epoch, at] = (params.get('pageToken') ?? '').split('.').map(Number);
    if (epoch !== this.changeEpoch || !Number.isInteger(at) || at < 0 || at > this.changeLog.length) return error(400, 'Invalid Value');
    const size = Math.min(1000, Number(params.get('pageSize') ?? 100) || 100);
    const ids = this.changeLog.slice(at, at + size);
    const changes = ids.map((fileId) => {
      const file = this.files.get(fileId);
      return file ? { fileId, removed: false, file: this.resource(file) } : { fileId, removed: true };
    });
    const end = at + ids.length;
    const more = end < this.changeLog.length ? { nextPageToken: `${this.changeEpoch}.${end}` } : { newStartPageToken: `${this.changeEpoch}.${end}` };
    return json({ changes, ...more });
  }

  private apply(file: FakeFile, body: Record<string, unknown>): void {
    if (typeof body.name === 'string') file.name = body.name;
    if (typeof body.mimeType === 'string' && body.mimeType) file.mimeType = body.mimeType;
    if (typeof body.trashed === 'boolean') file.trashed = body.trashed;
    if (body.appProperties && typeof body.appProperties === 'object') {
      // As Drive does: a property set to null goes.
      const next: Record<string, string> = { ...file.appProperties };
      for (const [key, value] of Object.entries(body.appProperties as Record<string, string | null>)) {
        if (value === null) delete next[key];
        else next[key] = value;
      }
      file.appProperties = next;
    }
  }

  private create(meta: Record<string, unknown>, content: Uint8Array): FakeFile {
    const id = `f${this.nextId++}`;
    const file: FakeFile = {
      id,
      name: String(meta.name ?? 'Untitled'),
      mimeType: typeof meta.mimeType === 'string' && meta.mimeType ? meta.mimeType : 'application/octet-stream',
      parents: Array.isArray(meta.parents) ? meta.parents.map(String) : [],
      appProperties: (meta.appProperties as Record<string, string>) ?? {},
      trashed: false,
      version: this.tick(id),
      content,
    };
    this.files.set(file.id, file);
    return file;
  }

  private write(fileId: string | null, meta: Record<string, unknown>, content: Uint8Array): FakeFile {
    if (!fileId) return this.create(meta, content);
    const file = this.files.get(fileId)!;
    this.apply(file, meta);
    file.content = content;
    file.version = this.tick(file.id);
    return file;
  }
}
