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

export async function coverImage(book: Book, media: Pick<MediaStore, 'get'>, toJpeg: ToJpeg = canvasJpeg): Promise<CoverImage | undefined> {
  if (!book.cover) return undefined;
  const stored = await media.get(book.cover.id);
  if (!stored) return undefined;
  const image = stored.type === 'image/jpeg' || stored.type === 'image/png' ? stored : await toJpeg(stored);
  const png = image.type === 'image/png';
  return {
    bytes: new Uint8Array(await image.arrayBuffer()),
    type: png ? 'image/png' : 'image/jpeg',
    extension: png ? 'png' : 'jpg',
  };
}
