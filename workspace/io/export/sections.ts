// A book as the ordered list of sections every export writer takes: one per part
// and per chapter, each chapter carrying the scenes that follow it.
import { stripGuides } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';

export interface ExportSection {
  part: boolean;
  title: string;
  md: string;
  /** A chapter's own text and then each scene folded into it (empty ones too), guides removed: for writers that keep the outline. */
  pieces?: string[];
}

export const SCENE_BREAK = '* * *';

/** Sections without text get no page or document of their own. */
export const hasText = (section: ExportSection) => section.md.trim() !== '';

const filledLines = (body: string) => body.split('\n').filter((line) => /\S/u.test(line));

/** The first filled line as stored (a guide comment counts), without its heading marks. */
export function sectionTitle(body: string): string {
  const first = filledLines(body)[0];
  return first === undefined ? '' : first.replace(/^#+\s*/u, '');
}

/** Text that is at most its heading line (guides already gone): the first scene follows it without a break. */
function headingOnly(text: string): boolean {
  const lines = filledLines(text);
  return lines.length <= 1 && lines.every((line) => line.startsWith('#'));
}

const isScene = (item: BookItem) => item.kind === 'chapter' && item.level === 2;

/**
 * Scene breaks stand only between stretches that have text: a scene without text
 * adds none, and neither does the first scene under a bare chapter heading.
 */
export function sectionList(book: Book): ExportSection[] {
  const sections: ExportSection[] = [];
  for (const item of book.items) {
    if (item.trashed !== undefined) continue;
    const previous = sections[sections.length - 1];
    if (item.kind === 'part') {
      sections.push({ part: true, title: item.title, md: `# ${item.title}` });
    } else if (isScene(item) && previous && !previous.part) {
      const text = stripGuides(item.body).trim();
      previous.pieces?.push(text);
      if (text === '') continue;
      const sceneBreak = headingOnly(previous.md) ? '' : `${SCENE_BREAK}\n\n`;
      previous.md = `${previous.md.trimEnd()}\n\n${sceneBreak}${text}`;
    } else {
      const md = stripGuides(item.body);
      sections.push({ part: false, title: sectionTitle(item.body), md, pieces: [md] });
    }
  }
  return sections;
}
