// The marks our Markdown export leaves for our import: a front matter key naming
// the heading level of chapters, and comment lines where a chapter without a
// heading or a scene begins. Readers of the Markdown never see them.

export const FRONT_MATTER_KEY = 'tomewright-chapter-level';
export const SCENE_MARK = '<!-- scene -->';
export const CHAPTER_MARK = '<!-- chapter -->';

/** Moves every heading line down by `by` levels (up for a negative `by`), within one to six. */
export function shiftHeadings(text: string, by: number): string {
  if (by === 0) return text;
  return text.replace(/^(#{1,6})(?=[ \t])/gmu, (marks) => '#'.repeat(Math.min(6, Math.max(1, marks.length + by))));
}
