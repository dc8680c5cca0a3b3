// The stem of a downloaded file's name, made from the book's title.

const NOT_KEPT = /[^a-z0-9\u0131\u011f\u00fc\u015f\u00f6\u00e7]+/gi;

export function fileStem(title: string): string {
  // Lower-casing a capital dotted I gives "i" and a combining dot, which would split the word.
  const lower = title.replace(/\u0130/g, 'i').toLowerCase();
  return lower.replace(NOT_KEPT, '-').replace(/^-/, '').replace(/-$/, '') || 'kitap';
}
