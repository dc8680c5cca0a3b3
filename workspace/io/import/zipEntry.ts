// Reading one named entry out of a ZIP archive without trusting the archive:
// the directory's stated size is checked before anything is inflated, and the
// inflation stops as soon as its output passes the limit, whatever was stated.
import { Inflate } from 'fflate';
import { BoundedBytes } from '../../model/boundedBytes';
import { ImportError } from './limits';

const EOCD_SIGNATURE = 0x06054b50;
const CENTRAL_SIGNATURE = 0x02014b50;
const LOCAL_SIGNATURE = 0x04034b50;
const ZIP64_EOCD_LOCATOR = 0x07064b50;
const ZIP64_EOCD = 0x06064b50;
const UNKNOWN_32 = 0xffffffff;
/** Small pushes keep the output of one step bounded: deflate expands at most about 1032 times. */
const PUSH_BYTES = 4096;

interface DirectoryEntry {
  name: string;
  method: number;
  crc: number;
  compressedSize: number;
  size: number;
  localOffset: number;
}

const damaged = () => new ImportError('damaged_archive');

function u64(view: DataView, at: number): number {
  return view.getUint32(at, true) + view.getUint32(at + 4, true) * 0x1_0000_0000;
}

function findEndRecord(view: DataView): number {
  // The end record sits in the last 22 bytes plus a comment of at most 65535.
  const lowest = Math.max(0, view.byteLength - 22 - 0xffff);
  for (let at = view.byteLength - 22; at >= lowest; at--) {
    if (view.getUint32(at, true) === EOCD_SIGNATURE) return at;
  }
  throw damaged();
}

function directoryBounds(view: DataView): { offset: number; count: number } {
  const end = findEndRecord(view);
  let count = view.getUint16(end + 10, true);
  let offset = view.getUint32(end + 16, true);
  const locator = end - 20;
  if ((offset === UNKNOWN_32 || count === 0xffff) && locator >= 0 && view.getUint32(locator, true) === ZIP64_EOCD_LOCATOR) {
    const record = u64(view, locator + 8);
    if (record + 56 > view.byteLength || view.getUint32(record, true) !== ZIP64_EOCD) throw damaged();
    count = u64(view, record + 32);
    offset = u64(view, record + 48);
  }
  return { offset, count };
}

function zip64Sizes(view: DataView, extraAt: number, extraEnd: number, entry: DirectoryEntry): void {
  let at = extraAt;
  while (at + 4 <= extraEnd) {
    const id = view.getUint16(at, true);
    const length = view.getUint16(at + 2, true);
    if (id === 0x0001) {
      let field = at + 4;
      const take = () => {
        if (field + 8 > at + 4 + length) throw damaged();
        const value = u64(view, field);
        field += 8;
        return value;
      };
      if (entry.size === UNKNOWN_32) entry.size = take();
      if (entry.compressedSize === UNKNOWN_32) entry.compressedSize = take();
      if (entry.localOffset === UNKNOWN_32) entry.localOffset = take();
      return;
    }
    at += 4 + length;
  }
}

function findEntry(bytes: Uint8Array, wanted: string): DirectoryEntry | undefined {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const { offset, count } = directoryBounds(view);
  const names = new TextDecoder();
  let at = offset;
  for (let i = 0; i < count; i++) {
    if (at + 46 > view.byteLength || view.getUint32(at, true) !== CENTRAL_SIGNATURE) throw damaged();
    const nameLength = view.getUint16(at + 28, true);
    const extraLength = view.getUint16(at + 30, true);
    const commentLength = view.getUint16(at + 32, true);
    const nameAt = at + 46;
    if (nameAt + nameLength + extraLength > view.byteLength) throw damaged();
    const name = names.decode(bytes.subarray(nameAt, nameAt + nameLength));
    if (name === wanted) {
      const entry: DirectoryEntry = {
        name,
        method: view.getUint16(at + 10, true),
        crc: view.getUint32(at + 16, true),
        compressedSize: view.getUint32(at + 20, true),
        size: view.getUint32(at + 24, true),
        localOffset: view.getUint32(at + 42, true),
      };
      zip64Sizes(view, nameAt + nameLength, nameAt + nameLength + extraLength, entry);
      return entry;
    }
    at = nameAt + nameLength + extraLength + commentLength;
  }
  return undefined;
}

const CRC_TABLE = (() => {
  const table = new Int32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  return table;
})();

function crc32(data: Uint8Array): number {
  let c = -1;
  for (let i = 0; i < data.length; i++) c = CRC_TABLE[(c ^ data[i]) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}

function compressedData(bytes: Uint8Array, entry: DirectoryEntry): Uint8Array {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const at = entry.localOffset;
  if (at + 30 > view.byteLength || view.getUint32(at, true) !== LOCAL_SIGNATURE) throw damaged();
  const start = at + 30 + view.getUint16(at + 26, true) + view.getUint16(at + 28, true);
  const end = start + entry.compressedSize;
  if (end > bytes.byteLength) throw damaged();
  return bytes.subarray(start, end);
}

function inflateBounded(data: Uint8Array, limit: number, tooLarge: () => Error): Uint8Array {
  const out = new BoundedBytes(limit);
  let finished = false;
  const inflate = new Inflate((chunk, final) => {
    if (!out.add(chunk)) throw tooLarge();
    if (final) finished = true;
  });
  try {
    for (let at = 0; at < data.length; at += PUSH_BYTES) {
      inflate.push(data.subarray(at, at + PUSH_BYTES), at + PUSH_BYTES >= data.length);
    }
    if (data.length === 0) inflate.push(data, true);
  } catch (error) {
    if (error instanceof ImportError) throw error;
    throw damaged();
  }
  if (!finished) throw damaged();
  return out.joined();
}

/**
 * The bytes of one entry. `tooLarge` is thrown when the entry is missing, when the
 * directory states a size above `limit`, or when the data turns out larger.
 */
export function readZipEntry(bytes: Uint8Array, name: string, limit: number, tooLarge: () => Error): Uint8Array {
  if (bytes.byteLength < 22) throw damaged();
  const entry = findEntry(bytes, name);
  if (!entry || entry.size > limit) throw tooLarge();
  const data = compressedData(bytes, entry);
  let out: Uint8Array;
  if (entry.method === 0) {
    if (data.length > limit) throw tooLarge();
    out = data;
  } else if (entry.method === 8) {
    out = inflateBounded(data, limit, tooLarge);
  } else {
    throw damaged();
  }
  if (out.length !== entry.size || crc32(out) !== entry.crc) throw damaged();
  return out;
}
