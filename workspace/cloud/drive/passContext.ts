// What every step of a Drive pass works with: the store, the media blobs, the
// Drive client, the clock, the mode, and the owner check that stops a pass whose
// library was switched away under it.
import type { MediaStore } from '../../model/media';
import type { WorkspaceStore } from '../../model/store';
import type { DriveApi } from './driveApi';

export interface PassContext {
  store: WorkspaceStore;
  media: MediaStore;
  api: DriveApi;
  now(): number;
  /** An account is signed in: Drive is a one-way copy and nothing is brought in from it. */
  accountMode: boolean;
  /** Fails with "library_changed" when the owner is no longer the one the pass began with. */
  check(): void;
}

/** A text as a literal of Drive's query language: ids come from Drive's answers and are not trusted. */
export const quoted = (value: string) => `'${value.replace(/\\/g, '\\\\').replace(/'/g, "\\'")}'`;

export const folderQuery = (parent: string) => `${quoted(parent)} in parents and trashed=false`;
