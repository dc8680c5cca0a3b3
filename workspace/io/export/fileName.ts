// The name of a downloaded file, made from the book's title.

const NOT_KEPT = /[^a-z0-9\u0131\u011f\u00fc\u015f\u00f6\u00e7]+/gi;

/**
 * File systems refuse names over 255 bytes and a refused name makes the
 * download fail without a word; 200 leaves room for " (2)" and the like.
 */
export const MAX_NAME_BYTES = 200;

export function fileStem(title: string): string {
  // Lower-casing a capital dotted I gives "i" and a combining dot, which would split the word.
  const lower = title.replace(/\u0130/g, 'i').toLowerCase();
  return lower.replace(NOT_KEPT, '-').replace(/^-/, '').replace(/-$/, '') || 'kitap';
}

const utf8Length = (text: string) => new TextEncoder().encode(text).length;

/** The stem and the extension, the stem cut at a character boundary to keep the name within the limit. */
export function fileName(title: string, extension: string): string {
  const suffix = `.${extension}`;
  let stem = fileStem(title);
  if (utf8Length(stem + suffix) > MAX_NAME_BYTES) {
    const room = MAX_NAME_BYTES - utf8Length(suffix);
    let bytes = 0;
    let end = 0;
    for (const char of stem) {
      bytes += utf8Length(char);
      if (bytes > room) break;
      end += char.length;
    }
    stem = stem.slice(0, end).replace(/-$/, '');
  }
  return stem + suffix;
}
