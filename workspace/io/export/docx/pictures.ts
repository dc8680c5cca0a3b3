// Pictures a section shows, fetched once per export and packed into the Word
// file. Only PNG, JPEG and GIF go in as they are; anything else is drawn again
// as PNG where the browser can decode it. Bytes are sniffed, never trusted by
// their declared type, and every fetch has a deadline and a size limit.
import { BoundedBytes } from '../../../model/boundedBytes';
import { canvasRedraw } from '../redraw';

export interface Picture {
  bytes: Uint8Array;
  extension: 'png' | 'jpeg' | 'gif';
  width: number;
  height: number;
}

/** Redraws a picture Word cannot show as PNG; fails when it cannot be decoded. */
export type ToPng = (image: Blob) => Promise<Blob>;

export const canvasPng: ToPng = canvasRedraw('image/png');

export const MAX_PICTURE_BYTES = 20 * 1024 * 1024;
export const MAX_PICTURES = 300;
export const PICTURE_DEADLINE_MS = 15_000;
/** Pixel sizes beyond this are a broken or hostile header, not a picture. */
const MAX_SIDE = 30_000;

export type Fetcher = (address: string, init: RequestInit) => Promise<Response>;

export interface PictureSources {
  fetch?: Fetcher;
  toPng?: ToPng;
  deadlineMs?: number;
}

function dataBytes(address: string): Uint8Array | undefined {
  const comma = address.indexOf(',');
  if (comma < 0) return undefined;
  const head = address.slice(5, comma);
  const payload = address.slice(comma + 1);
  try {
    if (/;base64$/i.test(head)) {
      const binary = atob(payload.replace(/\s+/g, ''));
      return Uint8Array.from(binary, (c) => c.charCodeAt(0));
    }
    return new TextEncoder().encode(decodeURIComponent(payload));
  } catch {
    return undefined;
  }
}

async function fetchBytes(address: string, fetcher: Fetcher, deadlineMs: number): Promise<Uint8Array | undefined> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), deadlineMs);
  try {
    const response = await fetcher(address, { signal: controller.signal, credentials: 'omit', redirect: 'follow' });
    if (!response.ok) return undefined;
    if (Number(response.headers.get('content-length') ?? 0) > MAX_PICTURE_BYTES) return undefined;
    const reader = response.body?.getReader();
    if (!reader) return undefined;
    const bytes = new BoundedBytes(MAX_PICTURE_BYTES);
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (!bytes.add(value)) {
        void reader.cancel();
        return undefined;
      }
    }
    return bytes.joined();
  } catch {
    return undefined;
  } finally {
    clearTimeout(timer);
  }
}

const u16be = (b: Uint8Array, at: number) => (b[at] << 8) | b[at + 1];
const u32be = (b: Uint8Array, at: number) => ((b[at] << 24) >>> 0) + (b[at + 1] << 16) + (b[at + 2] << 8) + b[at + 3];

function jpegSize(b: Uint8Array): [number, number] | undefined {
  let at = 2;
  while (at + 9 < b.length) {
    if (b[at] !== 0xff) return undefined;
    const marker = b[at + 1];
    if (marker === 0xff) {
      at++;
      continue;
    }
    const length = u16be(b, at + 2);
    // Start-of-frame markers carry the size; C4, C8 and CC are other tables.
    if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc) {
      return [u16be(b, at + 7), u16be(b, at + 5)];
    }
    at += 2 + length;
  }
  return undefined;
}

/** The picture's kind and pixel size from its own header, or undefined for anything else. */
export function readPicture(bytes: Uint8Array): Picture | undefined {
  let found: [Picture['extension'], number, number] | undefined;
  if (bytes.length > 24 && bytes[0] === 0x89 && bytes[1] === 0x50 && bytes[2] === 0x4e && bytes[3] === 0x47) {
    found = ['png', u32be(bytes, 16), u32be(bytes, 20)];
  } else if (bytes.length > 10 && bytes[0] === 0x47 && bytes[1] === 0x49 && bytes[2] === 0x46 && bytes[3] === 0x38) {
    found = ['gif', bytes[6] | (bytes[7] << 8), bytes[8] | (bytes[9] << 8)];
  } else if (bytes.length > 4 && bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff) {
    const size = jpegSize(bytes);
    if (size) found = ['jpeg', size[0], size[1]];
  }
  if (!found) return undefined;
  const [extension, width, height] = found;
  if (!(width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE)) return undefined;
  return { bytes, extension, width, height };
}

/** One picture by its address, or undefined when it cannot be had: the writer then keeps a link or its text. */
export async function loadPicture(address: string, { fetch: fetcher = globalThis.fetch?.bind(globalThis), toPng = canvasPng, deadlineMs = PICTURE_DEADLINE_MS }: PictureSources = {}): Promise<Picture | undefined> {
  let bytes: Uint8Array | undefined;
  if (/^data:/i.test(address)) bytes = dataBytes(address);
  else if (/^(?:https?|blob):/i.test(address) && fetcher) bytes = await fetchBytes(address, fetcher, deadlineMs);
  if (!bytes || bytes.length === 0 || bytes.length > MAX_PICTURE_BYTES) return undefined;
  const picture = readPicture(bytes);
  if (picture) return picture;
  try {
    const png = await toPng(new Blob([bytes as BlobPart]));
    return readPicture(new Uint8Array(await png.arrayBuffer()));
  } catch {
    return undefined;
  }
}

/** Every distinct address once, a limited number of them, fetched side by side. */
export async function loadPictures(addresses: Iterable<string>, sources: PictureSources = {}): Promise<Map<string, Picture>> {
  const wanted = [...new Set(addresses)].slice(0, MAX_PICTURES);
  const found = new Map<string, Picture>();
  let next = 0;
  const worker = async () => {
    while (next < wanted.length) {
      const address = wanted[next++];
      const picture = await loadPicture(address, sources);
      if (picture) found.set(address, picture);
    }
  };
  await Promise.all(Array.from({ length: Math.min(4, wanted.length) }, worker));
  return found;
}
