// The Drive REST v3 calls the mirror makes. Each call adds the token, turns a
// refused token into "auth" (and forgets the token) and any other failed status
// into a DriveError. Nothing is retried: a failed call fails the pass. Every
// call has a deadline and reads at most a set number of bytes of its answer.
import { AnswerTooBig, bodyJson, bodyText, boundedFetch, DEADLINES, type BoundedAnswer, type Deadlines, type Limits } from '../boundedFetch';
import { DriveError, DriveFailure, DriveFileTooBig } from './driveFailure';
import { isRecord, text, textRecord } from './driveGuards';

export const FOLDER_TYPE = 'application/vnd.google-apps.folder';
const FILE_FIELDS = 'id,name,version,mimeType,size,appProperties';
/** Drive's largest page: a book folder of a thousand chapters still lists in one request. */
const PAGE_SIZE = '1000';
/** Listings can be long and hostile; beyond this many pages the answer is not believed. */
export const MAX_PAGES = 200;
/** A page lists at most what was asked for; one that lists more is not believed. */
const MAX_PAGE_ENTRIES = 1000;
/**
 * Far more files than any book folder or library holds (a thousand-chapter
 * book lists in one page); a longer listing fails the pass instead of growing memory.
 */
export const MAX_LISTED = 20_000;
/** A page of a thousand file records with their tags is well under this. */
const MAX_PAGE_BYTES = 8 * 1024 * 1024;
/** An id and a version, or one file record. */
const MAX_STAMP_BYTES = 1024 * 1024;
/** How Drive answers a change-list page token it no longer honours. */
const LOST_TOKEN = [400, 404, 410];

export interface DriveFile {
  id: string;
  name: string;
  version: string;
  mimeType: string;
  size: number;
  appProperties: Record<string, string>;
}

export interface DriveStamp {
  id: string;
  version: string;
}

export interface DriveMetadata {
  name: string;
  mimeType: string;
  appProperties: Record<string, string>;
  parents?: string[];
}

export interface DriveApi {
  /** Every file the query finds; fails beyond `MAX_LISTED`. */
  list(query: string): Promise<DriveFile[]>;
  createFolder(name: string, parent: string | null, appProperties: Record<string, string>): Promise<DriveFile>;
  patch(fileId: string, body: Record<string, unknown>): Promise<DriveStamp>;
  /** The file's text; fails with DriveFileTooBig past `maxBytes`, however small Drive said it was. */
  downloadText(fileId: string, maxBytes: number): Promise<string>;
  downloadBlob(fileId: string, maxBytes: number): Promise<Blob>;
  uploadMultipart(fileId: string | null, metadata: DriveMetadata, content: string, mimeType: string): Promise<DriveStamp>;
  uploadResumable(fileId: string | null, metadata: DriveMetadata, blob: Blob): Promise<DriveStamp>;
  /** The page token that marks "now" in Drive's change list. */
  startPageToken(): Promise<string>;
  /**
   * Whether anything the app can see changed since `pageToken`, leaving out
   * changes that `own` recognises as this device's writes, and the token that
   * marks the end of what was listed; null when Drive no longer knows the token.
   */
  changesSince(pageToken: string, own: (fileId: string, version: string | undefined) => boolean): Promise<{ changed: boolean; next: string } | null>;
}

export interface DriveApiDeps {
  /** A token got silently; fails with "auth" or "gsi". */
  token(): Promise<string>;
  /** Forgets the cached token after Drive refused it. */
  dropToken(): void;
  origin: string;
  fetch?: typeof fetch;
  boundary?: () => string;
  deadlines?: Deadlines;
}

function readVersion(v: unknown): string | undefined {
  if (typeof v === 'string') return v;
  if (typeof v === 'number' && Number.isFinite(v)) return String(v);
  return undefined;
}

/** A file resource, or null when the answer lacks an id. */
export function readDriveFile(v: unknown): DriveFile | null {
  if (!isRecord(v)) return null;
  const id = text(v.id);
  if (!id) return null;
  const size = Number(v.size ?? 0);
  return {
    id,
    name: text(v.name) ?? '',
    version: readVersion(v.version) ?? '',
    mimeType: text(v.mimeType) ?? '',
    size: Number.isFinite(size) && size >= 0 ? size : 0,
    appProperties: textRecord(v.appProperties) ?? {},
  };
}

function readStamp(v: unknown): DriveStamp {
  const id = isRecord(v) ? text(v.id) : undefined;
  const version = isRecord(v) ? readVersion(v.version) : undefined;
  if (!id || version === undefined) throw new Error('drive answer without id and version');
  return { id, version };
}

function randomBoundary(): string {
  const digits = new Uint8Array(11);
  crypto.getRandomValues(digits);
  return 'tw' + Array.from(digits, (d) => (d % 36).toString(36)).join('');
}

/** The multipart/related body: metadata then content, CR LF line ends, no line end after the closing boundary. */
export function multipartBody(boundary: string, metadata: DriveMetadata, content: string, mimeType: string): string {
  return [
    `--${boundary}`,
    'Content-Type: application/json; charset=UTF-8',
    '',
    JSON.stringify(metadata),
    `--${boundary}`,
    `Content-Type: ${mimeType}; charset=UTF-8`,
    '',
    content,
    `--${boundary}--`,
  ].join('\r\n');
}

export function createDriveApi(deps: DriveApiDeps): DriveApi {
  const send = deps.fetch ?? ((input, init) => fetch(input, init));
  const apiBase = `${deps.origin}/drive/v3`;
  const uploadBase = `${deps.origin}/upload/drive/v3`;
  const boundary = deps.boundary ?? randomBoundary;
  const time = deps.deadlines ?? DEADLINES;
  const requestLimits = (maxBytes: number): Limits => ({ total: time.request, idle: time.stall, maxBytes });
  /** An upload's answer begins only once every byte went up. */
  const uploadLimits = (total: number): Limits => ({ total, idle: time.stall, firstByte: total, maxBytes: MAX_STAMP_BYTES });

  async function driveFetch(path: string, init: RequestInit, limits: Limits, base = apiBase): Promise<BoundedAnswer> {
    const answer = await boundedFetch(send, 'drive request', limits, async () => {
      const headers = new Headers(init.headers);
      headers.set('authorization', `Bearer ${await deps.token()}`);
      return { url: base + path, init: { ...init, headers } };
    });
    if (answer.status === 401) {
      deps.dropToken();
      throw new DriveFailure('auth');
    }
    if (answer.status < 200 || answer.status > 299) throw new DriveError(answer.status);
    return answer;
  }

  /** A JSON answer of at most `maxBytes`. */
  async function driveJson(path: string, init: RequestInit = {}, limits = requestLimits(MAX_STAMP_BYTES), base = apiBase): Promise<unknown> {
    return bodyJson(await driveFetch(path, init, limits, base));
  }

  async function download(fileId: string, limits: Limits): Promise<BoundedAnswer> {
    try {
      return await driveFetch(`/files/${encodeURIComponent(fileId)}?alt=media`, {}, limits);
    } catch (error) {
      if (error instanceof AnswerTooBig) throw new DriveFileTooBig(fileId);
      throw error;
    }
  }

  async function list(query: string): Promise<DriveFile[]> {
    const files: DriveFile[] = [];
    let pageToken = '';
    for (let page = 0; page < MAX_PAGES; page++) {
      const params = new URLSearchParams({ q: query, pageSize: PAGE_SIZE, fields: `nextPageToken,files(${FILE_FIELDS})`, spaces: 'drive' });
      if (pageToken) params.set('pageToken', pageToken);
      const answer = await driveJson(`/files?${params}`, {}, requestLimits(MAX_PAGE_BYTES));
      const listed = isRecord(answer) && Array.isArray(answer.files) ? answer.files : [];
      if (listed.length > MAX_PAGE_ENTRIES || files.length + listed.length > MAX_LISTED) throw new Error('drive listing too long');
      for (const entry of listed) {
        const file = readDriveFile(entry);
        if (file) files.push(file);
      }
      pageToken = (isRecord(answer) && text(answer.nextPageToken)) || '';
      if (!pageToken) return files;
    }
    throw new DriveError(500);
  }

  async function changesSince(pageToken: string, own: (fileId: string, version: string | undefined) => boolean): Promise<{ changed: boolean; next: string } | null> {
    let token = pageToken;
    let changed = false;
    for (let page = 0; page < MAX_PAGES; page++) {
      const params = new URLSearchParams({ pageToken: token, pageSize: PAGE_SIZE, includeRemoved: 'true', spaces: 'drive', fields: 'nextPageToken,newStartPageToken,changes(fileId,removed,file(version))' });
      let answer: unknown;
      try {
        answer = await driveJson(`/changes?${params}`, {}, requestLimits(MAX_PAGE_BYTES));
      } catch (error) {
        if (error instanceof DriveError && LOST_TOKEN.includes(error.status)) return null;
        throw error;
      }
      if (!isRecord(answer)) throw new Error('drive change list unreadable');
      for (const change of Array.isArray(answer.changes) ? answer.changes : []) {
        const fileId = isRecord(change) ? text(change.fileId) : undefined;
        const version = isRecord(change) && isRecord(change.file) ? readVersion(change.file.version) : undefined;
        if (!fileId || change.removed === true || !own(fileId, version)) changed = true;
      }
      const done = text(answer.newStartPageToken);
      if (done) return { changed, next: done };
      const next = text(answer.nextPageToken);
      if (!next) throw new Error('drive change list without a next token');
      token = next;
    }
    throw new DriveError(500);
  }

  return {
    list,
    changesSince,
    async startPageToken() {
      const answer = await driveJson('/changes/startPageToken');
      const token = isRecord(answer) ? text(answer.startPageToken) : undefined;
      if (!token) throw new Error('drive answer without a start page token');
      return token;
    },
    async createFolder(name, parent, appProperties) {
      const body = { name, mimeType: FOLDER_TYPE, ...(parent ? { parents: [parent] } : {}), appProperties };
      const answer = await driveJson(`/files?fields=${FILE_FIELDS}`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify(body),
      });
      const folder = readDriveFile(answer);
      if (!folder) throw new Error('drive answer without a folder id');
      return folder;
    },
    async patch(fileId, body) {
      const answer = await driveJson(`/files/${encodeURIComponent(fileId)}?fields=id,version`, {
        method: 'PATCH',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify(body),
      });
      return readStamp(answer);
    },
    async downloadText(fileId, maxBytes) {
      return bodyText(await download(fileId, requestLimits(maxBytes)));
    },
    async downloadBlob(fileId, maxBytes) {
      const answer = await download(fileId, { total: time.media, idle: time.stall, maxBytes });
      return new Blob([answer.body], { type: answer.headers.get('content-type') ?? '' });
    },
    async uploadMultipart(fileId, metadata, content, mimeType) {
      const mark = boundary();
      const path = fileId ? `/files/${encodeURIComponent(fileId)}` : '/files';
      const answer = await driveJson(
        `${path}?uploadType=multipart&fields=id,version`,
        {
          method: fileId ? 'PATCH' : 'POST',
          headers: { 'content-type': `multipart/related; boundary=${mark}` },
          body: multipartBody(mark, metadata, content, mimeType),
        },
        uploadLimits(time.request),
        uploadBase,
      );
      return readStamp(answer);
    },
    async uploadResumable(fileId, metadata, blob) {
      const type = blob.type || 'application/octet-stream';
      const path = fileId ? `/files/${encodeURIComponent(fileId)}` : '/files';
      const start = await driveFetch(
        `${path}?uploadType=resumable&fields=id,version`,
        {
          method: fileId ? 'PATCH' : 'POST',
          headers: {
            'content-type': 'application/json; charset=UTF-8',
            'x-upload-content-type': type,
            'x-upload-content-length': String(blob.size),
          },
          body: JSON.stringify(metadata),
        },
        requestLimits(MAX_STAMP_BYTES),
        uploadBase,
      );
      const location = start.headers.get('location');
      if (!location) throw new DriveError(500);
      // The upload address authorises itself; no token goes with the bytes.
      const put = await boundedFetch(send, 'drive upload', uploadLimits(time.media), async () => ({
        url: location,
        init: { method: 'PUT', headers: { 'content-type': type }, body: blob },
      }));
      if (put.status < 200 || put.status > 299) throw new DriveError(put.status);
      return readStamp(bodyJson(put));
    },
  };
}
