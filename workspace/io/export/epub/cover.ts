// The book's cover as the e-book carries it: JPEG and PNG as they are, any other
// picture drawn again as a JPEG of the same pixel size.
import type { Book } from '../../../model/types';
import type { MediaStore } from '../../../model/media';
import { canvasRedraw } from '../redraw';

export interface CoverImage {
  bytes: Uint8Array;
  type: 'image/jpeg' | 'image/png';
  extension: 'jpg' | 'png';
}

export type ToJpeg = (image: Blob) => Promise<Blob>;

/** Fails when the picture cannot be decoded: the export then ends with its error. */
export const canvasJpeg: ToJpeg = canvasRedraw('image/jpeg', 0.9);

/** What the bytes are, by their first bytes: a stored type may lie. */
function sniff(bytes: Uint8Array): CoverImage['type'] | undefined {
  if (bytes.length >= 3 && bytes[0] === 0xff && bytes[1] === 0xd8 && bytes[2] === 0xff) return 'image/jpeg';
  const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length >= png.length && png.every((b, i) => bytes[i] === b)) return 'image/png';
  return undefined;
}

export async function coverImage(book: Book, media: Pick<MediaStore, 'get'>, toJpeg: ToJpeg = canvasJpeg): Promise<CoverImage | undefined> {
  if (!book.cover) return undefined;
  const stored = await media.get(book.cover.id);
  if (!stored) return undefined;
  // A JPEG or PNG goes in as it is, whatever type it was stored under; anything else is drawn again.
  let bytes = new Uint8Array(await stored.arrayBuffer());
  let type = sniff(bytes);
  if (!type) {
    bytes = new Uint8Array(await (await toJpeg(stored)).arrayBuffer());
    type = 'image/jpeg';
  }
  return { bytes, type, extension: type === 'image/png' ? 'png' : 'jpg' };
}
