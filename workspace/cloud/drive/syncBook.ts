// One book against its Drive folder: the folder, the chapters, the files Drive
// has that the book lacks, renames, the book document, media and the folder's
// name. Drive answers are gathered first and land in one patch of the book as
// it stands then (`applyBookResult`).
import { itemIdsOutside, mustBeLoaded, newItem } from '../../model/helpers';
import { replaceBook, replaceItem } from '../../model/records';
import type { BookItem, ShelfBook } from '../../model/types';
import { bodyHash, bookDocument, metaHash, readDocument, writeDocument } from './bookDocument';
import { applyBookResult, emptyResult, hasFindings, type BookResult } from './bookResult';
import { chapterStep, remoteChapterStep, type ChapterSituation, type ItemLink } from './chapterRows';
import { contentHash } from './contentHash';
import type { DriveFile, DriveMetadata } from './driveApi';
import { DriveFileTooBig } from './driveFailure';
import { bookFolderName, chapterFileName, narrationFileName, positionsOf, sanitizeFileName } from './driveNames';
import { folderQuery, type PassContext } from './passContext';
import { syncMediaSlot } from './syncMedia';

const CONFLICT = '__conflict__';
/** Far beyond any chapter (imports stop at 10 MiB); a bigger file is not a chapter this library can hold. */
export const MAX_CHAPTER_BYTES = 32 * 1024 * 1024;
/** A book document lists one short entry per item; anything bigger is not one. */
export const MAX_DOCUMENT_BYTES = 4 * 1024 * 1024;

/** A chapter file's text, refused before download when Drive says it is too big, and cut off when it lied. */
async function chapterText(ctx: PassContext, file: DriveFile): Promise<string> {
  if (file.size > MAX_CHAPTER_BYTES) throw new DriveFileTooBig(file.name);
  return ctx.api.downloadText(file.id, MAX_CHAPTER_BYTES);
}

/** The book document's text, or null when it is bigger than any document (an oversized one is ignored). */
async function documentText(ctx: PassContext, fileId: string): Promise<string | null> {
  try {
    return await ctx.api.downloadText(fileId, MAX_DOCUMENT_BYTES);
  } catch (error) {
    if (error instanceof DriveFileTooBig) return null;
    throw error;
  }
}

interface FolderListing {
  meta?: DriveFile;
  chapters: Map<string, DriveFile>;
  cover?: DriveFile;
  narrations: Map<string, DriveFile>;
  emptyFolder: boolean;
}

/** The first document and cover; chapter files and narrations by key, the last listed winning. */
function sortListing(files: DriveFile[]): FolderListing {
  const listing: FolderListing = { chapters: new Map(), narrations: new Map(), emptyFolder: true };
  for (const file of files) {
    const p = file.appProperties;
    if (p.twKind === 'meta' && !listing.meta) listing.meta = file;
    if (p.twKind === 'cover' && !listing.cover) listing.cover = file;
    if (p.twId) {
      listing.chapters.set(p.twId, file);
      listing.emptyFolder = false;
    }
    if (p.twAudio) listing.narrations.set(p.twAudio, file);
  }
  return listing;
}

export function findBookFolder(book: ShelfBook, folders: DriveFile[]): DriveFile | undefined {
  const linked = book.drive?.folderId;
  return (linked ? folders.find((f) => f.id === linked) : undefined) ?? folders.find((f) => f.appProperties.twBook === book.id);
}

function chapterMetadata(item: BookItem, name: string, folderId: string, creating: boolean): DriveMetadata {
  const appProperties: Record<string, string> = { twId: item.id, twKind: 'chapter' };
  if (item.title === CONFLICT) appProperties.twConflict = '1';
  return { name, mimeType: 'text/markdown', appProperties, ...(creating ? { parents: [folderId] } : {}) };
}

export async function syncBookWithDrive(ctx: PassContext, bookId: string, rootId: string, folders: DriveFile[]): Promise<void> {
  const { api } = ctx;
  // Every text of the book is compared with its Drive copy: the texts are read first.
  const start = await ctx.store.getState().loadBook(bookId);
  ctx.check();
  if (!start) return;

  let folder = findBookFolder(start, folders);
  if (!folder) {
    folder = await api.createFolder(bookFolderName(start), rootId, { twBook: start.id });
    folders.push(folder);
  }
  ctx.check();
  const F = folder.id;
  const linked = start.drive?.folderId === F;
  const listing = sortListing(await api.list(folderQuery(F)));
  const result = emptyResult(F, linked);
  const uploaded = new Set<string>();
  const positions = positionsOf(start);
  const upload = async (item: BookItem, fileId: string | null, hash: string) => {
    const name = chapterFileName(item, positions.get(item.id)!);
    const stamp = await api.uploadMultipart(fileId, chapterMetadata(item, name, F, !fileId), item.body, 'text/markdown');
    result.links.set(item.id, { fileId: stamp.id, version: stamp.version, hash });
    uploaded.add(item.id);
  };

  // Chapters, each decided on the body as it was when the step began.
  for (const item of start.items) {
    if (item.kind !== 'chapter') continue;
    // A pass whose owner went sends nothing more, not even into the old owner's folders.
    ctx.check();
    const hash = bodyHash(item);
    const link = linked && item.drive?.fileId ? (item.drive as ItemLink) : undefined;
    const file = listing.chapters.get(item.id);
    const situation: ChapterSituation = { hash, link: link && { ...link, version: String(link.version) }, file, emptyFolder: listing.emptyFolder, accountMode: ctx.accountMode, trashed: item.trashed !== undefined };
    const step = chapterStep(situation);
    // A trashed item whose file went stays as it is, in the trash.
    if (step === 'remove') {
      if (item.trashed === undefined) result.removals.set(item.id, hash);
    }
    else if (step === 'upload-new') await upload(item, null, hash);
    else if (step === 'upload-over') await upload(item, file!.id, hash);
    else if (step === 'compare') {
      const remote = await chapterText(ctx, file!);
      const remoteLink = { fileId: file!.id, version: file!.version, hash: contentHash(remote) };
      const next = remoteChapterStep(situation, item.body, remote);
      if (next === 'relink') result.links.set(item.id, remoteLink);
      else if (next === 'upload-over') await upload(item, file!.id, hash);
      else {
        const copy = next === 'conflict' ? { ...newItem('chapter', CONFLICT, item.body, ctx.now()) } : undefined;
        result.queued.set(item.id, { text: remote, expected: hash, link: remoteLink, copy });
      }
    }
  }

  // Chapter files on Drive that the book does not have. One whose id is
  // another book's item is that book's, not a new chapter of this one.
  if (!ctx.accountMode) {
    const local = new Set(start.items.filter((i) => i.kind === 'chapter').map((i) => i.id));
    const taken = itemIdsOutside(ctx.store.getState().books, bookId);
    for (const [id, file] of listing.chapters) {
      if (local.has(id) || taken.has(id)) continue;
      ctx.check();
      const body = await chapterText(ctx, file);
      const title = file.appProperties.twConflict === '1' ? CONFLICT : '';
      result.newItems.push({ id, kind: 'chapter', title, body, updated: ctx.now(), dirty: true, drive: { fileId: file.id, version: file.version, hash: contentHash(body) } });
    }
  }

  // The book document, read only when Drive's moved and the local details did not.
  const old = linked ? start.drive : undefined;
  const D = listing.meta;
  const seen = old?.metaFileId === D?.id && String(old?.metaVersion) === D?.version;
  const localChanged = old?.metaHash !== undefined && old.metaHash !== metaHash(start);
  if (D && !seen && !localChanged && !ctx.accountMode) {
    const content = D.size > MAX_DOCUMENT_BYTES ? null : await documentText(ctx, D.id).then((t) => (t === null ? null : readDocument(t)));
    result.document = { fileId: D.id, version: D.version, content };
  }

  ctx.check();
  if (hasFindings(result)) applyResult(ctx, bookId, result);
  await renameFiles(ctx, bookId, listing, uploaded, result);

  ctx.check();
  const now = ctx.store.getState().books.find((b) => b.id === bookId);
  if (!now) return;
  const M = metaHash(now);
  if (!now.drive?.metaFileId || now.drive.metaHash !== M) {
    const metadata: DriveMetadata = { name: 'kitap.json', mimeType: 'application/json', appProperties: { twKind: 'meta', twBook: now.id }, ...(D ? {} : { parents: [F] }) };
    const stamp = await api.uploadMultipart(D?.id ?? null, metadata, writeDocument(bookDocument(now, true), 'file'), 'application/json');
    ctx.check();
    ctx.store.patch((s) => ({
      books: replaceBook(s.books, bookId, (b) => ({ ...b, drive: { folderId: F, metaFileId: stamp.id, metaVersion: stamp.version, metaHash: M } })),
    }));
  }

  await syncBookMedia(ctx, bookId, F, listing);

  const title = ctx.store.getState().books.find((b) => b.id === bookId)?.title ?? '';
  const wanted = sanitizeFileName(title);
  if (wanted && wanted !== folder.name) {
    await api.patch(F, { name: wanted });
    folder.name = wanted;
  }
}

/**
 * Files whose names no longer match their item, text unchanged, get their new
 * names. Numbered by the book as it stands after this step's results landed,
 * so chapters learnt or reordered from Drive do not send names back and forth.
 */
async function renameFiles(ctx: PassContext, bookId: string, listing: FolderListing, uploaded: Set<string>, result: BookResult): Promise<void> {
  const shelved = ctx.store.getState().books.find((b) => b.id === bookId);
  if (!shelved) return;
  // Names follow the chapters' first lines: the step read the book's texts when it began.
  const book = mustBeLoaded(shelved);
  const positions = positionsOf(book);
  for (const item of book.items) {
    const file = listing.chapters.get(item.id);
    if (item.kind !== 'chapter' || !file || uploaded.has(item.id) || result.queued.has(item.id)) continue;
    if (item.drive?.fileId !== file.id) continue;
    // With an account, a trashed item's file keeps its name as it keeps its text: the devices' trashes
    // need not agree, so each would number it among its own trash and rename it back, pass after pass.
    if (ctx.accountMode && item.trashed !== undefined) continue;
    const name = chapterFileName(item, positions.get(item.id)!);
    if (file.name === name) continue;
    const stamp = await ctx.api.patch(file.id, { name });
    file.name = name;
    ctx.check();
    // The rename moved Drive's version: the link follows, so it is not read as a change made elsewhere.
    ctx.store.patch((s) => ({
      books: replaceBook(s.books, bookId, (b) => replaceItem(b, item.id, (i) => (i.drive?.fileId === file.id ? { ...i, drive: { ...i.drive, version: stamp.version } } : i))),
    }));
  }
}

function applyResult(ctx: PassContext, bookId: string, result: BookResult): void {
  let raise = false;
  ctx.store.patch((s) => {
    const books = replaceBook(s.books, bookId, (book) => {
      const applied = applyBookResult(mustBeLoaded(book), result, ctx.now(), itemIdsOutside(s.books, bookId));
      raise = applied.openReplaced && s.activeBookId === bookId;
      return applied.book;
    });
    return raise ? { books, remoteTick: s.remoteTick + 1 } : { books };
  });
}

async function syncBookMedia(ctx: PassContext, bookId: string, folderId: string, listing: FolderListing): Promise<void> {
  const book = ctx.store.getState().books.find((b) => b.id === bookId);
  if (!book) return;
  const base = { folderId, emptyFolder: listing.emptyFolder };
  await syncMediaSlot(ctx, {
    ...base,
    slot: { bookId },
    remote: listing.cover,
    name: book.cover?.name ?? 'kapak.jpg',
    appProperties: { twKind: 'cover', twBook: bookId },
    eager: true,
  });
  const positions = positionsOf(book);
  for (const item of book.items) {
    const remote = listing.narrations.get(item.id);
    if (item.kind !== 'chapter' || (!item.audio && !remote)) continue;
    const current = ctx.store.getState().books.find((b) => b.id === bookId)?.items.find((i) => i.id === item.id)?.audio;
    await syncMediaSlot(ctx, {
      ...base,
      slot: { bookId, itemId: item.id },
      remote,
      name: current ? narrationFileName(current, positions.get(item.id)!) : remote!.name,
      appProperties: { twKind: 'audio', twAudio: item.id },
      eager: false,
    });
  }
}
