import { describe, expect, it } from 'vitest';
import { loadPicture, loadPictures, MAX_PICTURE_BYTES, readPicture } from './pictures';

const png = (width: number, height: number) => {
  const bytes = new Uint8Array(33);
  bytes.set([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82]);
  new DataView(bytes.buffer).setUint32(16, width);
  new DataView(bytes.buffer).setUint32(20, height);
  return bytes;
};
const jpeg = Uint8Array.from([0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0xff, 0xc0, 0, 11, 8, 0, 30, 0, 40, 3, 0, 0, 0]);
const gif = Uint8Array.from([...'GIF89a'].map((c) => c.charCodeAt(0)).concat([50, 0, 20, 0, 0, 0]));
const dataUrl = (bytes: Uint8Array, type = 'image/png') => `data:${type};base64,${btoa(String.fromCharCode(...bytes))}`;
const noRedraw = { toPng: async () => Promise.reject(new Error('cannot decode')) };

describe('pictures for the Word file', () => {
  it.each([
    ['a PNG', png(320, 180), ['png', 320, 180]],
    ['a JPEG', jpeg, ['jpeg', 40, 30]],
    ['a GIF', gif, ['gif', 50, 20]],
    ['a PNG claiming a size no picture has', png(100_000, 10), undefined],
    ['a PNG of no size', png(0, 10), undefined],
    ['a truncated JPEG', jpeg.slice(0, 9), undefined],
    ['text', new TextEncoder().encode('<svg xmlns="http://www.w3.org/2000/svg"/>'), undefined],
  ])('reads %s by its own header', (_name, bytes, expected) => {
    const picture = readPicture(bytes);
    expect(picture && [picture.extension, picture.width, picture.height]).toEqual(expected);
  });

  it('believes the bytes, not the declared type, and redraws what Word cannot show', async () => {
    expect((await loadPicture(dataUrl(jpeg, 'image/png'), noRedraw))?.extension).toBe('jpeg');
    const redrawn = await loadPicture(dataUrl(new Uint8Array([1, 2, 3]), 'image/webp'), { toPng: async () => new Blob([png(2, 2) as BlobPart]) });
    expect(redrawn?.extension).toBe('png');
    expect(await loadPicture(dataUrl(new Uint8Array([1, 2, 3]), 'image/webp'), noRedraw)).toBeUndefined();
    expect(await loadPicture('data:image/png;base64,%%%', noRedraw)).toBeUndefined();
    expect(await loadPicture('file:///etc/passwd', noRedraw)).toBeUndefined();
    expect(await loadPicture('javascript:alert(1)', noRedraw)).toBeUndefined();
  });

  it('gives up on a server that fails, answers too much, or never answers', async () => {
    const answer = (response: Response) => ({ ...noRedraw, fetch: async () => response });
    expect(await loadPicture('https://x.test/a.png', answer(new Response(png(2, 2) as BlobPart)))).toMatchObject({ width: 2 });
    expect(await loadPicture('https://x.test/a.png', answer(new Response('gone', { status: 404 })))).toBeUndefined();
    const declaredHuge = new Response(png(2, 2) as BlobPart, { headers: { 'content-length': String(MAX_PICTURE_BYTES + 1) } });
    expect(await loadPicture('https://x.test/a.png', answer(declaredHuge))).toBeUndefined();
    // A body that keeps coming past the limit without saying how long it is.
    let sent = 0;
    const endless = new ReadableStream<Uint8Array>({
      pull(controller) {
        sent += 1 << 20;
        controller.enqueue(new Uint8Array(1 << 20));
      },
    });
    expect(await loadPicture('https://x.test/a.png', answer(new Response(endless)))).toBeUndefined();
    expect(sent).toBeLessThanOrEqual(MAX_PICTURE_BYTES + 2 * (1 << 20));
    const silent = {
      ...noRedraw,
      deadlineMs: 20,
      fetch: (_: string, init: RequestInit) =>
        new Promise<Response>((_resolve, reject) => init.signal!.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')))),
    };
    expect(await loadPicture('https://x.test/slow.png', silent)).toBeUndefined();
  });

  it('fetches every address once', async () => {
    const asked: string[] = [];
    const fetch = async (address: string) => {
      asked.push(address);
      return new Response(png(4, 4) as BlobPart);
    };
    const found = await loadPictures(['https://x.test/a.png', 'https://x.test/b.png', 'https://x.test/a.png'], { fetch });
    expect(asked.sort()).toEqual(['https://x.test/a.png', 'https://x.test/b.png']);
    expect([...found.keys()].sort()).toEqual(['https://x.test/a.png', 'https://x.test/b.png']);
  });
});
