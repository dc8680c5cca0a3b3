// Footnotes as Markdown writers type them: "[^label]" in the text, and the note
// itself as "[^label]: text" on a line of its own, later paragraphs of the same
// note indented by four spaces or a tab. Definitions are taken out of the
// section before it is read; code fences are left alone.

export interface FootnoteDefinitions {
  /** The section without its definitions. */
  text: string;
  /** Each label's note, its continuation lines unindented; the first definition of a label wins. */
  notes: Map<string, string>;
}

const DEFINITION = /^ {0,3}\[\^([^\]\s]{1,100})\]:[ \t]?(.*)$/;
const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const CONTINUED = /^(?: {4}|\t)/;
/** A line that opens a block of its own rather than carrying on the note's paragraph. */
const OPENS_BLOCK = /^ {0,3}(?:[#>|<]|[-*+](?:\s|$)|\d{1,9}[.)](?:\s|$)|`{3}|~{3}|\$\$)/;

/** Labels match whatever their letter case, as link labels do. */
export const footnoteKey = (label: string) => label.toLowerCase();

export function takeFootnotes(markdown: string): FootnoteDefinitions {
  const notes = new Map<string, string>();
  if (!markdown.includes('[^')) return { text: markdown, notes };
  const kept: string[] = [];
  const lines = markdown.split('\n');
  let fence: string | null = null;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const opens = FENCE.exec(line)?.[1];
    if (fence) {
      if (opens && opens[0] === fence[0] && opens.length >= fence.length && line.trim() === opens) fence = null;
      kept.push(line);
      continue;
    }
    if (opens) fence = opens;
    const definition = opens ? null : DEFINITION.exec(line);
    if (!definition) {
      kept.push(line);
      continue;
    }
    const body = [definition[2]];
    // Later lines belong to the note while they are indented, or blank with an indented line after them.
    while (i + 1 < lines.length) {
      const next = lines[i + 1];
      if (CONTINUED.test(next)) body.push(next.replace(CONTINUED, ''));
      else if (next.trim() === '' && i + 2 < lines.length && CONTINUED.test(lines[i + 2])) body.push('');
      else if (next.trim() !== '' && body[body.length - 1] !== '' && !OPENS_BLOCK.test(next) && !DEFINITION.test(next)) body.push(next);
      else break;
      i++;
    }
    const key = footnoteKey(definition[1]);
    if (!notes.has(key)) notes.set(key, body.join('\n'));
  }
  return { text: kept.join('\n'), notes };
}
