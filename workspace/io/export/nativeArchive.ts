// The same ZIP container as `writeArchive`, deflated by the platform's own
// compressor (zlib's default level, which is level 6) instead of a script: a
// long book's Word document is several megabytes of XML, and the script takes
// most of the export's time over it. Falls back to the script where the
// platform has no compressor.
import { writeArchive, type ArchiveEntry } from './archive';
import { dosStamp } from './zipLayout';

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(data: Uint8Array): number {
  let crc = 0xffffffff;
  for (let i = 0; i < data.length; i++) crc = CRC_TABLE[(crc ^ data[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

async function deflateRaw(data: Uint8Array): Promise<Uint8Array> {
  const stream = new Blob([data as BlobPart]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

interface Packed {
  name: Uint8Array;
  method: 0 | 8;
  crc: number;
  size: number;
  data: Uint8Array;
  offset: number;
}

export async function writeArchiveNatively(entries: readonly ArchiveEntry[], time: Date): Promise<Uint8Array> {
  if (typeof CompressionStream === 'undefined') return writeArchive(entries, time);
  let packed: Packed[];
  try {
    packed = await Promise.all(
      entries.map(async (entry) => ({
        name: new TextEncoder().encode(entry.name),
        method: entry.stored ? (0 as const) : (8 as const),
        crc: crc32(entry.data),
        size: entry.data.length,
        data: entry.stored ? entry.data : await deflateRaw(entry.data),
        offset: 0,
      })),
    );
  } catch {
    return writeArchive(entries, time);
  }
  const { dosTime, dosDate } = dosStamp(time);
  // UTF-8 names are flagged as such, as the script's writer does for names outside ASCII.
  const flagsOf = (entry: Packed) => (entry.name.some((b) => b > 0x7f) ? 0x800 : 0);
  let length = 22;
  for (const entry of packed) length += 30 + 46 + 2 * entry.name.length + entry.data.length;
  const out = new Uint8Array(length);
  const view = new DataView(out.buffer);
  let at = 0;
  const header = (signature: number, entry: Packed, central: boolean) => {
    view.setUint32(at, signature, true);
    at += 4;
    if (central) {
      view.setUint16(at, 20, true); // made by: version 2.0
      at += 2;
    }
    view.setUint16(at, 20, true); // needed to extract: version 2.0
    view.setUint16(at + 2, flagsOf(entry), true);
    view.setUint16(at + 4, entry.method, true);
    view.setUint16(at + 6, dosTime, true);
    view.setUint16(at + 8, dosDate, true);
    view.setUint32(at + 10, entry.crc, true);
    view.setUint32(at + 14, entry.data.length, true);
    view.setUint32(at + 18, entry.size, true);
    view.setUint16(at + 22, entry.name.length, true);
    view.setUint16(at + 24, 0, true); // no extra field
    at += 26;
    if (central) {
      view.setUint16(at, 0, true); // comment
      view.setUint16(at + 2, 0, true); // disk
      view.setUint16(at + 4, 0, true); // internal attributes
      view.setUint32(at + 6, 0, true); // external attributes
      view.setUint32(at + 10, entry.offset, true);
      at += 14;
    }
    out.set(entry.name, at);
    at += entry.name.length;
  };
  for (const entry of packed) {
    entry.offset = at;
    header(0x04034b50, entry, false);
    out.set(entry.data, at);
    at += entry.data.length;
  }
  const directory = at;
  for (const entry of packed) header(0x02014b50, entry, true);
  view.setUint32(at, 0x06054b50, true);
  view.setUint16(at + 8, packed.length, true);
  view.setUint16(at + 10, packed.length, true);
  view.setUint32(at + 12, at - directory, true);
  view.setUint32(at + 16, directory, true);
  return out;
}
