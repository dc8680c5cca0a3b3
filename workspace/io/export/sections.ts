// A book as the ordered list of sections every export writer takes: one per part
// and per chapter, each chapter carrying the scenes that follow it.
import { stripGuides } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';

export interface ExportSection {
  part: boolean;
  title: string;
  md: string;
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

/** A chapter that is only its heading line lets its first scene follow without a break. */
function headingOnly(body: string): boolean {
  const lines = filledLines(body);
  return lines.length <= 1 && lines.every((line) => line.startsWith('#'));
}

const isScene = (item: BookItem) => item.kind === 'chapter' && item.level === 2;

export function sectionList(book: Book): ExportSection[] {
  const sections: ExportSection[] = [];
  let scenes = 0;
  let bareHeading = false;
  for (const item of book.items) {
    if (item.trashed !== undefined) continue;
    const previous = sections[sections.length - 1];
    if (item.kind === 'part') {
      sections.push({ part: true, title: item.title, md: `# ${item.title}` });
      scenes = 0;
    } else if (isScene(item) && previous && !previous.part) {
      const sceneBreak = scenes === 0 && bareHeading ? '' : `${SCENE_BREAK}\n\n`;
      previous.md = `${previous.md.trimEnd()}\n\n${sceneBreak}${stripGuides(item.body).trim()}`;
      scenes++;
    } else {
      sections.push({ part: false, title: sectionTitle(item.body), md: stripGuides(item.body) });
      bareHeading = headingOnly(item.body);
      scenes = 0;
    }
  }
  return sections;
}
