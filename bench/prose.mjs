// Made-up prose for the benchmarks: invented words, so the files written compress
// like prose rather than like a pattern, drawn by a seeded generator so every run
// writes the same book.
const SYLLABLES = ['ka', 'lo', 'mi', 'ren', 'tas', 'vel', 'or', 'un', 'sha', 'dri', 'po', 'nel', 'ith', 'ma', 'go', 'ser'];
const WORDS = Array.from({ length: 600 }, (_, i) => SYLLABLES[i % 16] + SYLLABLES[(i >> 4) % 16] + (i % 3 ? '' : SYLLABLES[(i * 7) % 16]));

/** A writer of sentences of `words` words; with `emphasis`, some words are set *soft* or **strong**. */
export function proseWriter({ emphasis = false } = {}) {
  let state = 12345;
  return (words) => {
    const out = [];
    for (let i = 0; i < words; i++) {
      state = (state * 1664525 + 1013904223) >>> 0;
      const word = WORDS[(state >>> 16) % WORDS.length];
      out.push(!emphasis ? word : i % 37 === 5 ? `*${word}*` : i % 53 === 7 ? `**${word}**` : word);
    }
    return out.join(' ') + '.';
  };
}
