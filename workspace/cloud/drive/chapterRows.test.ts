import { describe, expect, it } from 'vitest';
import { chapterStep, remoteChapterStep, type ChapterSituation } from './chapterRows';

const link = { fileId: 'f1', version: '4', hash: 'H' };
const base: ChapterSituation = { hash: 'H', emptyFolder: false, accountMode: false };

describe('a chapter and its Drive file', () => {
  it.each<[string, Partial<ChapterSituation>, string]>([
    ['file gone, text unchanged: deleted on Drive', { link }, 'remove'],
    ['file gone, text changed since', { link, hash: 'H2' }, 'upload-new'],
    ['file gone, but the folder holds no chapter files', { link, emptyFolder: true }, 'upload-new'],
    ['file gone in account mode', { link, accountMode: true }, 'upload-new'],
    ['never linked, no file', {}, 'upload-new'],
    ['same file and version, same text', { link, file: { id: 'f1', version: '4' } }, 'nothing'],
    ['same file and version, local text changed', { link, hash: 'H2', file: { id: 'f1', version: '4' } }, 'upload-over'],
    ['account mode and Drive changed: read before writing, another device may have written the same', { link, file: { id: 'f1', version: '9' }, accountMode: true }, 'compare'],
    ['account mode, unlinked file', { file: { id: 'f1', version: '9' }, accountMode: true }, 'compare'],
    ['account mode, trashed item whose file another device wrote', { link, hash: 'H2', file: { id: 'f1', version: '9' }, accountMode: true, trashed: true }, 'nothing'],
    ['account mode, trashed item whose file another device removed', { link, accountMode: true, trashed: true }, 'nothing'],
    ['account mode, same file and version, local text changed', { link, hash: 'H2', file: { id: 'f1', version: '4' }, accountMode: true }, 'upload-over'],
    ['Drive version moved', { link, file: { id: 'f1', version: '5' } }, 'compare'],
    ['another file with the item id', { link, file: { id: 'f2', version: '4' } }, 'compare'],
    ['file there, no link', { file: { id: 'f1', version: '4' } }, 'compare'],
  ])('%s', (_name, over, step) => {
    expect(chapterStep({ ...base, ...over })).toBe(step);
  });

  it.each<[string, Partial<ChapterSituation>, string, string, string]>([
    ['equal texts', { link }, 'a', 'a', 'relink'],
    ['only Drive changed', { link }, 'local', 'remote', 'take'],
    ['both changed, local only headings', { link, hash: 'H2' }, '# Chapter one\n\n', 'remote text', 'take'],
    ['no link, local only headings', {}, '', 'remote text', 'take'],
    ['both changed, Drive only headings', { link, hash: 'H2' }, 'local text', '# Title\n', 'upload-over'],
    ['both changed', { link, hash: 'H2' }, 'local text', 'remote text', 'conflict'],
    ['no link, both have text', {}, 'local text', 'remote text', 'conflict'],
    ['a blank chapter is not only headings', { hash: 'H2', link }, '# \n\n', 'remote', 'conflict'],
    ['account mode, equal texts', { link, accountMode: true }, 'a', 'a', 'relink'],
    ['account mode, Drive changed: the library wins', { link, accountMode: true }, 'local', 'remote', 'upload-over'],
    ['account mode, both changed', { link, hash: 'H2', accountMode: true }, 'local text', 'remote text', 'upload-over'],
  ])('after download: %s', (_name, over, body, remote, step) => {
    expect(remoteChapterStep({ ...base, ...over }, body, remote)).toBe(step);
  });
});
