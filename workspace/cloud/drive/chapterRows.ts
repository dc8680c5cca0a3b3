// How one chapter-kind item and its Drive file are brought together. The
// decision is made from hashes and Drive versions, never from clocks: in two
// steps, the second only after the remote text has been downloaded.
import { isHeadingsOnly } from './driveNames';

export type ItemLink = {
  fileId: string;
  version: string;
  hash: string;
};

export interface ChapterSituation {
  /** The item's body hash now. */
  hash: string;
  /** The item's link, when the book's link names the folder being worked in. */
  link?: ItemLink;
  /** The item's file in the folder, by `twId`. */
  file?: { id: string; version: string };
  /** No listed file in the folder carries a `twId`: nothing can be read as deleted. */
  emptyFolder: boolean;
  /** An account is signed in: Drive is a one-way copy. */
  accountMode: boolean;
  /** The item is in the book's trash. */
  trashed?: boolean;
}

export type ChapterStep =
  | 'remove' // the file was deleted on Drive and the local text is as it was: the item goes
  | 'upload-new'
  | 'nothing'
  | 'upload-over'
  | 'compare'; // the remote file changed: download it and decide with `remoteChapterStep`

export function chapterStep(s: ChapterSituation): ChapterStep {
  const { link, file } = s;
  // With an account, a trashed item's file is left as it is, or gone: the devices' trashes need not agree (one
  // may keep a chapter deleted elsewhere as it last saw it, whose file the deleting device removed), and each
  // would write its own text over the others', or bring back a file another removed.
  if (s.accountMode && s.trashed) return 'nothing';
  if (!file) {
    if (link && !s.emptyFolder && !s.accountMode && s.hash === link.hash) return 'remove';
    return 'upload-new';
  }
  const sameFile = link !== undefined && link.fileId === file.id && link.version === file.version;
  if (sameFile && s.hash === link.hash) return 'nothing';
  if (sameFile) return 'upload-over';
  // Even in account mode the file is read first: another device of the account
  // that mirrors to the same Drive may have written this very text, and writing
  // it back would only make that device write it again, pass after pass.
  return 'compare';
}

export type RemoteStep =
  | 'relink' // equal texts
  | 'take' // only Drive changed, or the local side is only headings
  | 'upload-over' // both changed and Drive's side is only headings
  | 'conflict'; // both changed: Drive's text goes in, the local one into a conflict copy

export function remoteChapterStep(s: ChapterSituation, body: string, remote: string): RemoteStep {
  if (remote === body) return 'relink';
  // With an account, the library is the truth and Drive its copy.
  if (s.accountMode) return 'upload-over';
  if ((s.link && s.hash === s.link.hash) || isHeadingsOnly(body)) return 'take';
  if (isHeadingsOnly(remote)) return 'upload-over';
  return 'conflict';
}
