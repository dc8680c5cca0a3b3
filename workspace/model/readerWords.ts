// Words as a reader of the finished page sees them: heading, list, quote and
// emphasis marks, link addresses, pictures and a formula's source are not words;
// a formula is one word. Every rule stays inside one line, so the count of a
// text is the sum of its lines' counts and an edit can recount only its lines.

/** A formula, between "$$" pairs or single "$" signs, as the editor draws one; prices stay prose. */
const FORMULA = /\$\$[^\n]+?\$\$|(?<![\\$])\$(?!\s)[^$\n]+?(?<!\s)\$(?!\d)/g;
const PICTURE = /!\[[^\]\n]*\]\([^)\n]*\)/g;
const LINK_ADDRESS = /\]\([^)\n]*\)/g;
/** Stands in for a formula: one word, whatever its source holds. */
const FORMULA_WORD = '\u0001';
// Unicode white space: unlike /\s/, it holds U+0085 and leaves out U+FEFF.
const PIECE = /[^\p{White_Space}]+/gu;
const READ = /[\p{L}\p{N}\u0001]/u;
/** Marks that open a line: list numbers and task boxes are marks there, not words. */
const LINE_MARK = /^(?:\d+[.)]|\[[ xX]\])$/;

function plain(text: string): string {
  if (!text.includes('$') && !text.includes('](')) return text;
  return text.replace(FORMULA, ` ${FORMULA_WORD} `).replace(PICTURE, ' ').replace(LINK_ADDRESS, ']');
}

/** Words of `text` from `from` to `to`; both must stand at line boundaries. Guide comments must be gone already. */
export function readerWords(text: string, from = 0, to = text.length): number {
  const source = plain(from === 0 && to === text.length ? text : text.slice(from, to));
  let count = 0;
  let lineOpen = true;
  // The next line break ahead, looked up again only once passed: one walk over the text.
  let lineBreak = source.indexOf('\n');
  PIECE.lastIndex = 0;
  for (let m = PIECE.exec(source); m !== null; m = PIECE.exec(source)) {
    if (lineBreak !== -1 && lineBreak < m.index) {
      lineOpen = true;
      lineBreak = source.indexOf('\n', m.index);
    }
    const piece = m[0];
    if (!READ.test(piece)) continue;
    if (lineOpen && LINE_MARK.test(piece)) continue;
    lineOpen = false;
    count++;
  }
  return count;
}
