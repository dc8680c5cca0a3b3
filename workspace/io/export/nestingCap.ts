// Lists and quotes opened one inside another, on one line ("- - - - x") or
// over many lines by indentation, cost the converter time in proportion to
// the square of their depth: a thousand levels take minutes on the page's
// only thread. Containers are followed across lines the way the converter
// matches them, and beyond a depth no book uses the next marker is escaped
// and stays as text.

/** Containers open at once; no book nests lists and quotes this deep. */
export const MAX_NESTING = 32;

/** One container marker: a bullet, an ordered-list number or a quote mark, with its spacing. */
const MARKER = /^ {0,3}(?:([-+*]|\d{1,9}[.)])(?=[ \t]|$)([ \t]*)|>[ \t]?)/;
const THEMATIC_BREAK = /^ {0,3}([-*_])(?:[ \t]*\1){2,}[ \t]*$/;
const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const LEADING = /^ */;

/** An open container: a quote, or a list item whose text starts `width` columns in. */
type Container = { quote: true } | { quote: false; width: number };

/** How far the line continues the open containers: how many, and where their content begins. */
function matchOpen(line: string, open: Container[]): { matched: number; at: number } {
  let at = 0;
  let matched = 0;
  for (const container of open) {
    const rest = line.slice(at);
    const spaces = LEADING.exec(rest)![0].length;
    if (container.quote) {
      if (spaces > 3 || rest[spaces] !== '>') break;
      at += spaces + 1 + (rest[spaces + 1] === ' ' ? 1 : 0);
    } else if (rest.trim() === '') {
      at = line.length;
    } else {
      if (spaces < container.width) break;
      at += container.width;
    }
    matched++;
  }
  return { matched, at };
}

/**
 * The line (`original`, or `line`, its leading tabs spread to spaces) with its
 * first marker past the cap escaped; `open` becomes the containers open after it.
 */
function capLine(line: string, original: string, open: Container[]): string {
  const { matched, at } = matchOpen(line, open);
  let rest = line.slice(at);
  let consumed = at;
  const opened: Container[] = [];
  for (;;) {
    const marker = MARKER.exec(rest);
    // A thematic break ("- - -") is no list, however many dashes it has.
    if (!marker || THEMATIC_BREAK.test(rest)) break;
    if (matched + opened.length === MAX_NESTING) {
      open.length = matched;
      open.push(...opened);
      const mark = consumed + marker[0].search(/[-+*>]|[.)]/);
      return line.slice(0, mark) + '\\' + line.slice(mark);
    }
    if (marker[0].trimStart().startsWith('>')) opened.push({ quote: true });
    else {
      // A list item's text starts after its marker and up to four spaces; more make it code.
      const spacing = marker[2].length;
      const width = marker[0].length - spacing + (spacing > 4 || spacing === 0 ? 1 : spacing);
      opened.push({ quote: false, width });
    }
    consumed += marker[0].length;
    rest = rest.slice(marker[0].length);
  }
  // A line that continues none of the deeper containers and opens nothing may
  // be a lazy continuation: those containers are kept, counted high rather than low.
  if (opened.length > 0 || matched === open.length) {
    open.length = matched;
    open.push(...opened);
  }
  return original;
}

export function capNesting(markdown: string): string {
  const lines = markdown.split('\n');
  const open: Container[] = [];
  let fence: string | null = null;
  for (const [index, original] of lines.entries()) {
    const line = original.includes('\t') ? original.replace(/\t/g, '    ') : original;
    const opens = FENCE.exec(line)?.[1];
    if (fence) {
      // Code is kept exactly as written.
      if (opens && opens[0] === fence[0] && opens.length >= fence.length && line.trim() === opens) fence = null;
      continue;
    }
    // A fence that continues no open container closes them all and holds code
    // to its end; one inside a container is followed as that container's text.
    if (opens && matchOpen(line, open).matched === 0) {
      fence = opens;
      open.length = 0;
      continue;
    }
    lines[index] = capLine(line, original, open);
  }
  return lines.join('\n');
}
