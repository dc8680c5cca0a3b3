// Lists and quotes opened one inside another on a single line ("- - - - x")
// cost the converter time in proportion to the square of their number: five
// thousand take seconds on the page's only thread. Beyond a depth no book
// uses, the next marker is escaped and the rest of the line stays as text.

/** Containers opened on one line; deeper lists are in practice written over several lines. */
export const MAX_LINE_NESTING = 32;

/** One container marker: a bullet, an ordered-list number or a quote mark, with its spacing. */
const MARKER = /^ {0,3}(?:([-+*]|\d{1,9}[.)])(?=[ \t]|$)[ \t]*|>[ \t]?)/;
const THEMATIC_BREAK = /^ {0,3}([-*_])(?:[ \t]*\1){2,}[ \t]*$/;
const FENCE = /^ {0,3}(`{3,}|~{3,})/;

function capLine(line: string): string {
  let rest = line;
  let consumed = 0;
  for (let depth = 0; depth < MAX_LINE_NESTING; depth++) {
    const marker = MARKER.exec(rest);
    // A thematic break ("- - -") is no list, however many dashes it has.
    if (!marker || THEMATIC_BREAK.test(rest)) return line;
    consumed += marker[0].length;
    rest = rest.slice(marker[0].length);
  }
  const next = MARKER.exec(rest);
  if (!next || THEMATIC_BREAK.test(rest)) return line;
  const at = consumed + next[0].search(/[-+*>]|[.)]/);
  return line.slice(0, at) + '\\' + line.slice(at);
}

export function capNesting(markdown: string): string {
  const lines = markdown.split('\n');
  let fence: string | null = null;
  for (const [index, line] of lines.entries()) {
    const opens = FENCE.exec(line)?.[1];
    if (fence) {
      // Code is kept exactly as written.
      if (opens && opens[0] === fence[0] && opens.length >= fence.length && line.trim() === opens) fence = null;
      continue;
    }
    if (opens) {
      fence = opens;
      continue;
    }
    lines[index] = capLine(line);
  }
  return lines.join('\n');
}
