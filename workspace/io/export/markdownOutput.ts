// The book as one Markdown text in the writer's own dialect: a small front matter
// (title, author, language), then every section as written, guide comments gone.
// Parts are level-one headings and chapters one level below them; scenes follow
// their chapter after a scene break when both have text. Invisible comment marks
// tell our own import where each chapter and scene begins, so a round trip keeps
// the outline.
import type { Book } from '../../model/types';
import { CHAPTER_MARK, FRONT_MATTER_KEY, SCENE_MARK, shiftHeadings } from '../manuscriptMarks';
import { SCENE_BREAK, sectionList } from './sections';

function frontMatter(book: Book, parts: boolean): string {
  const lines = ['---', `title: ${JSON.stringify(book.title)}`];
  if (book.author) lines.push(`author: ${JSON.stringify(book.author)}`);
  if (book.lang) lines.push(`lang: ${JSON.stringify(book.lang)}`);
  lines.push(`${FRONT_MATTER_KEY}: ${parts ? 2 : 1}`, '---');
  return lines.join('\n') + '\n\n';
}

export function markdownOutput(book: Book): string {
  const sections = sectionList(book);
  const parts = sections.some((section) => section.part);
  const shift = parts ? 1 : 0;
  const blocks: string[] = [];
  for (const section of sections) {
    if (section.part) {
      blocks.push(section.md.trim());
      continue;
    }
    const [own = '', ...scenes] = section.pieces ?? [section.md];
    const chapter = shiftHeadings(own.trim(), shift);
    blocks.push(`${CHAPTER_MARK}\n\n${chapter}`.trimEnd());
    let filled = chapter !== '' && !/^#{1,6}[^\n]*$/u.test(chapter);
    for (const scene of scenes) {
      const text = shiftHeadings(scene, shift);
      const lead = text !== '' && filled ? `${SCENE_BREAK}\n\n` : '';
      blocks.push(`${lead}${SCENE_MARK}${text ? `\n\n${text}` : ''}`);
      if (text !== '') filled = true;
    }
  }
  return frontMatter(book, parts) + blocks.join('\n\n') + '\n';
}
