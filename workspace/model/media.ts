// Blobs of covers and narrations, kept out of the Workspace record under keys of their own.
import { uuid } from './helpers';
import type { KeyValue } from './kv';
import type { MediaRef } from './types';

const MEDIA_PREFIX = 'tomewright:media:';

export interface MediaStore {
  put(id: string, blob: Blob): Promise<void>;
  /** Ids stored during this page's life: not yet named by a committed write, and never swept. */
  readonly fresh: ReadonlySet<string>;
  get(id: string): Promise<Blob | undefined>;
  delete(id: string): Promise<void>;
}

export function createMediaStore(kv: KeyValue): MediaStore {
  const fresh = new Set<string>();
  return {
    fresh,
    put: (id, blob) => {
      fresh.add(id);
      return kv.set(MEDIA_PREFIX + id, blob);
    },
    get: async (id) => {
      const value = await kv.get(MEDIA_PREFIX + id);
      return value instanceof Blob ? value : undefined;
    },
    delete: (id) => kv.del(MEDIA_PREFIX + id).catch(() => undefined),
  };
}

export function newMediaRef(file: Blob, name: string, extra: Partial<MediaRef> = {}): MediaRef {
  return { id: uuid(), name, type: file.type || 'application/octet-stream', size: file.size, ...extra };
}

const MAX_SIDE = 1800;
const MAX_BYTES = 1_572_864;

/** Covers are cut to 1800 pixels on the longer side; anything undecodable is kept as it came. */
export async function downscaleImage(file: Blob): Promise<Blob> {
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(file);
  } catch {
    return file;
  }
  try {
    const scale = Math.min(1, MAX_SIDE / Math.max(bitmap.width, bitmap.height));
    if (scale === 1 && file.size < MAX_BYTES) return file;
    const width = Math.round(bitmap.width * scale);
    const height = Math.round(bitmap.height * scale);
    const blob = await encodeJpeg(bitmap, width, height);
    return blob ?? file;
  } catch {
    return file;
  } finally {
    bitmap.close();
  }
}

async function encodeJpeg(bitmap: ImageBitmap, width: number, height: number): Promise<Blob | null> {
  if (typeof OffscreenCanvas !== 'undefined') {
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d');
    if (!context) return null;
    context.drawImage(bitmap, 0, 0, width, height);
    return canvas.convertToBlob({ type: 'image/jpeg', quality: 0.9 });
  }
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) return null;
  context.drawImage(bitmap, 0, 0, width, height);
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.9));
}

/** A temporary object address for a blob, released by the caller when the view changes. */
export function mediaUrl(blob: Blob): { url: string; release(): void } {
  const url = URL.createObjectURL(blob);
  return { url, release: () => URL.revokeObjectURL(url) };
}
