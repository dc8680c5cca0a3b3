// The ZIP container both e-book and Word files are: entries in the order given,
// each stamped with the export time, deflated at level 6 unless stored, sizes in
// the local headers, no extra fields, no comments and no directory entries.
import { zipSync, type Zippable } from 'fflate';

export interface ArchiveEntry {
  name: string;
  data: Uint8Array;
  stored?: boolean;
}

const encoder = new TextEncoder();

export const utf8 = (text: string) => encoder.encode(text);

export function writeArchive(entries: readonly ArchiveEntry[], time: Date): Uint8Array {
  const files: Zippable = {};
  // Object keys keep insertion order for names that are not array indexes, and no entry name is one.
  for (const entry of entries) files[entry.name] = [entry.data, { level: entry.stored ? 0 : 6, mtime: time }];
  return zipSync(files);
}
