import { strToU8, unzipSync } from 'fflate';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { crc32, writeArchiveNatively } from './nativeArchive';
import { dosStamp, localEntries } from './zipLayout';

const TIME = new Date(2025, 6, 8, 9, 10, 12);
const ENTRIES = [
  { name: 'mimetype', data: strToU8('application/x-test'), stored: true },
  { name: 'word/document.xml', data: strToU8('<w:p/>'.repeat(50_000)) },
  { name: 'media/şekil.png', data: new Uint8Array([137, 80, 78, 71, 0, 255]) },
];

describe('the archive deflated by the platform', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('checksums as ZIP does', () => {
    expect(crc32(strToU8('123456789'))).toBe(0xcbf43926);
    expect(crc32(new Uint8Array())).toBe(0);
  });

  it.each([
    ['the platform’s compressor', false],
    ['the script, where the platform has none', true],
  ])('with %s, holds the entries in order, stamped, sized in their headers, readable', async (_name, withoutPlatform) => {
    if (withoutPlatform) vi.stubGlobal('CompressionStream', undefined);
    const zip = await writeArchiveNatively(ENTRIES, TIME);
    const local = localEntries(zip);
    expect(local.map((e) => [e.name, e.method, e.extraLength, e.flags & 0x8])).toEqual([
      ['mimetype', 0, 0, 0],
      ['word/document.xml', 8, 0, 0],
      ['media/şekil.png', 8, 0, 0],
    ]);
    for (const entry of local) expect(entry).toMatchObject(dosStamp(TIME));
    expect(local[1].compressedSize).toBeLessThan(3000);
    const files = unzipSync(zip);
    for (const entry of ENTRIES) expect(Buffer.from(files[entry.name]).equals(entry.data), entry.name).toBe(true);
  });
});
