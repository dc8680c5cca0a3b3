// Reads an archive's local headers one after another, as a strict reader that
// does not look at the central directory would: for the tests of the layout.

export interface LocalEntry {
  offset: number;
  name: string;
  method: number;
  flags: number;
  extraLength: number;
  compressedSize: number;
  size: number;
  dosTime: number;
  dosDate: number;
}

export function localEntries(zip: Uint8Array): LocalEntry[] {
  const view = new DataView(zip.buffer, zip.byteOffset, zip.byteLength);
  const entries: LocalEntry[] = [];
  let at = 0;
  while (at + 30 <= zip.length && view.getUint32(at, true) === 0x04034b50) {
    const nameLength = view.getUint16(at + 26, true);
    const extraLength = view.getUint16(at + 28, true);
    const entry: LocalEntry = {
      offset: at,
      flags: view.getUint16(at + 6, true),
      method: view.getUint16(at + 8, true),
      dosTime: view.getUint16(at + 10, true),
      dosDate: view.getUint16(at + 12, true),
      compressedSize: view.getUint32(at + 18, true),
      size: view.getUint32(at + 22, true),
      name: new TextDecoder().decode(zip.subarray(at + 30, at + 30 + nameLength)),
      extraLength,
    };
    entries.push(entry);
    at += 30 + nameLength + extraLength + entry.compressedSize;
  }
  return entries;
}

/** The local date and time a DOS stamp stands for, to the two seconds it can hold. */
export function dosStamp(time: Date): { dosTime: number; dosDate: number } {
  return {
    dosTime: (time.getHours() << 11) | (time.getMinutes() << 5) | (time.getSeconds() >> 1),
    dosDate: ((time.getFullYear() - 1980) << 9) | ((time.getMonth() + 1) << 5) | time.getDate(),
  };
}
