// What a writer does to a body in the simulation: words that can be found
// again ("wd12z" is the word step 12 typed), added to or cut from paragraphs.
export const wordOf = (n: number): string => `wd${n}z`;
export const WORD = /wd\d+z/g;

/** The blocks of a body between blank lines; the first is the heading when it starts with "#". */
function blocks(body: string): { head: string[]; paras: string[]; tail: string } {
  const trimmed = body.replace(/\n+$/, '');
  const tail = body.slice(trimmed.length);
  const all = trimmed.split('\n\n');
  const head = all.length && all[0].startsWith('#') ? [all[0]] : [];
  return { head, paras: all.slice(head.length), tail };
}

const join = (b: { head: string[]; paras: string[]; tail: string }) => [...b.head, ...b.paras].join('\n\n') + (b.tail || '\n');

/** The body with `word` at the end of paragraph `pick` (a fraction, or an index when `exact`). */
export function typeInto(body: string, word: string, pick: number, exact = false): string {
  const b = blocks(body);
  if (b.paras.length === 0 || (exact && pick >= b.paras.length)) {
    b.paras.push(word);
    return join(b);
  }
  const at = exact ? pick : Math.floor(pick * b.paras.length);
  b.paras[at] = b.paras[at].trim() === '' ? word : `${b.paras[at]} ${word}`;
  return join(b);
}

/** The body with `word` after the first word of the first paragraph: two writers editing the same sentence. */
export function typeInSentence(body: string, word: string): string {
  const b = blocks(body);
  if (b.paras.length === 0) return typeInto(body, word, 0);
  const words = b.paras[0].split(' ');
  words.splice(1, 0, word);
  b.paras[0] = words.join(' ');
  return join(b);
}

/** The body with the last word of paragraph `pick` cut, and the word that went. */
export function cutWord(body: string, pick: number): { body: string; cut: string } | null {
  const b = blocks(body);
  if (b.paras.length === 0) return null;
  const at = Math.floor(pick * b.paras.length);
  const words = b.paras[at].split(' ');
  if (words.length < 2) return null;
  const cut = words.pop()!;
  b.paras[at] = words.join(' ');
  return { body: join(b), cut };
}

export const firstChapterBody = (title: string, paragraphs: number) =>
  `# ${title}\n\n` + Array.from({ length: paragraphs }, (_, i) => `Paragraph ${i + 1} begins here and goes on.`).join('\n\n') + '\n';
