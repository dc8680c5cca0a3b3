// An editable copy of a sample work, built whole so that adding it is one change.
import { newBook } from './operations';
import { sampleCopy } from './templates/build';
import type { SampleWork } from './templates/samples';
import type { Book, Workspace } from './types';

export function sampleBook(ws: Workspace, sample: SampleWork, now: number = Date.now()): Book {
  return sampleCopy(newBook(ws, sample.template, now), sample, now);
}
