// An editable copy of a sample work, built whole so that adding it is one change.
import { newBook } from './operations';
import { sampleCopy } from './templates/build';
import type { SampleWork } from './templates/samples';
import type { Book, Workspace } from './types';

/** `author` is the line the sample's card shows, in the interface language. */
export function sampleBook(ws: Workspace, sample: SampleWork, author: string = sample.author, now: number = Date.now()): Book {
  return sampleCopy(newBook(ws, undefined, now), sample, author, now);
}
