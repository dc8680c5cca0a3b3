// Each numbered chapter of a book against its word target: the chapter's own
// words and those of its scenes, counted from the counts the store keeps.
import type { Book, BookItem } from '../../model/types';
import { itemWords } from '../../model/wordCounts';
import { outlineOf } from '../outline/outlineModel';

export interface ChapterFigures {
  item: BookItem;
  number: number;
  words: number;
  target?: number;
  /** Of the target, 0 to 100; absent without a target. */
  percent?: number;
}

export function chapterProgress(book: Book): ChapterFigures[] {
  const out: ChapterFigures[] = [];
  const byId = new Map<string, ChapterFigures>();
  for (const row of outlineOf(book).rows) {
    if (row.kind === 'chapter' && row.number !== undefined) {
      const figures: ChapterFigures = { item: row.item, number: row.number, words: itemWords(row.item) };
      out.push(figures);
      byId.set(row.item.id, figures);
    } else if (row.kind === 'scene' && row.chapterId !== undefined) {
      const chapter = byId.get(row.chapterId);
      if (chapter) chapter.words += itemWords(row.item);
    }
  }
  for (const figures of out) {
    const target = figures.item.target;
    if (target === undefined) continue;
    figures.target = target;
    figures.percent = Math.min(100, Math.floor((100 * figures.words) / target));
  }
  return out;
}
