// Reads back a Markdown file that our own export wrote: its front matter gives
// the title, author and language, its level-one headings the parts (when it has
// parts) and its comment marks the chapters and scenes. A file without our front matter key is not ours
// and is imported as plain Markdown.
import { SCENE_BREAK } from '../export/sections';
import { CHAPTER_MARK, FRONT_MATTER_KEY, SCENE_MARK, shiftHeadings } from '../manuscriptMarks';

export interface OutlineEntry {
  kind: 'part' | 'chapter' | 'scene';
  /** A part's name; chapters and scenes take theirs from their text. */
  title: string;
  body: string;
}

export interface OwnMarkdown {
  title?: string;
  author?: string;
  lang?: string;
  outline: OutlineEntry[];
}

/** Front matter longer than this is no front matter of ours. */
const MAX_FRONT_MATTER_LINES = 40;

function frontMatter(text: string): { fields: Map<string, string>; rest: string } | null {
  if (!text.startsWith('---\n')) return null;
  const lines = text.split('\n');
  const end = lines.indexOf('---', 1);
  if (end < 0 || end > MAX_FRONT_MATTER_LINES) return null;
  const fields = new Map<string, string>();
  for (const line of lines.slice(1, end)) {
    const m = /^([\w-]+):\s*(.*)$/u.exec(line);
    if (!m) continue;
    let value = m[2].trim();
    if (value.startsWith('"')) {
      try {
        const parsed: unknown = JSON.parse(value);
        value = typeof parsed === 'string' ? parsed : '';
      } catch {
        value = value.replace(/^"|"$/gu, '');
      }
    }
    fields.set(m[1], value);
  }
  return { fields, rest: lines.slice(end + 1).join('\n') };
}

/** Leading and trailing blank lines go; the text itself stays as written. */
const clean = (lines: string[]) => lines.join('\n').replace(/^\s*\n/u, '').trimEnd();

export function readOwnMarkdown(text: string): OwnMarkdown | null {
  const head = frontMatter(text);
  const level = Number(head?.fields.get(FRONT_MATTER_KEY));
  if (!head || (level !== 1 && level !== 2)) return null;
  const partLine = /^#[ \t]+(.*)$/u;
  const entries: { kind: OutlineEntry['kind']; title: string; lines: string[] }[] = [];
  const start = (kind: OutlineEntry['kind'], title = '') => entries.push({ kind, title, lines: [] });
  let fence = false;
  for (const line of head.rest.split('\n')) {
    const current = entries[entries.length - 1];
    if (/^\s*(```|~~~)/u.test(line)) fence = !fence;
    const part = !fence && level === 2 ? partLine.exec(line) : null;
    if (part) start('part', part[1].trim());
    else if (!fence && line === CHAPTER_MARK) start('chapter');
    else if (!fence && line === SCENE_MARK) {
      // The scene break before the mark was the export's, not the writer's.
      if (current) {
        while (current.lines.length && current.lines[current.lines.length - 1].trim() === '') current.lines.pop();
        if (current.lines[current.lines.length - 1] === SCENE_BREAK) current.lines.pop();
      }
      start('scene');
    } else if (!current || (current.kind === 'part' && line.trim() !== '')) {
      if (line.trim() === '') continue;
      start('chapter');
      entries[entries.length - 1].lines.push(line);
    } else current.lines.push(line);
  }
  const shift = level === 2 ? -1 : 0;
  return {
    title: head.fields.get('title'),
    author: head.fields.get('author'),
    lang: head.fields.get('lang'),
    outline: entries.map((e) => ({ kind: e.kind, title: e.title, body: e.kind === 'part' ? '' : shiftHeadings(clean(e.lines), shift) })),
  };
}
