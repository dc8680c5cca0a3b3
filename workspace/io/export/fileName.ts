// The name of a downloaded file, made from the book's title as the writer wrote
// it, in any script: only what a file name cannot hold is dropped.

/** Characters that Windows, macOS or Linux refuse in a name, and control characters. */
const NOT_HELD = /[\u0000-\u001f\u007f-\u009f/\\:*?"<>|]+/gu;
/** Invisible marks that would hide in a name: direction and zero-width characters. */
const INVISIBLE = /[\u200b-\u200f\u202a-\u202e\u2066-\u2069\ufeff]/gu;
const SPACES = /\p{White_Space}+/gu;
/** Dots and spaces at the ends make hidden files or are dropped by some systems. */
const LOOSE_ENDS = /^[\s.]+|[\s.]+$/gu;
/** Names that Windows keeps for devices. */
const DEVICE = /^(con|prn|aux|nul|com[0-9]|lpt[0-9])$/iu;

/**
 * File systems refuse names over 255 bytes and a refused name makes the
 * download fail without a word; 200 leaves room for " (2)" and the like.
 */
export const MAX_NAME_BYTES = 200;

export function fileStem(title: string): string {
  const stem = title.normalize('NFC').replace(INVISIBLE, '').replace(NOT_HELD, ' ').replace(SPACES, ' ').replace(LOOSE_ENDS, '');
  return stem === '' || DEVICE.test(stem) ? 'kitap' : stem;
}

const utf8Length = (text: string) => new TextEncoder().encode(text).length;

/**
 * The stem and the extension, the stem cut at a character boundary to keep the
 * name within the limit. A `scope` other than the whole book is named after the
 * title ("The Lighthouse — Notes"), so each scope has a name of its own.
 */
export function fileName(title: string, extension: string, scope?: string): string {
  const suffix = (scope ? ` — ${fileStem(scope)}` : '') + `.${extension}`;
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
    stem = stem.slice(0, end).replace(LOOSE_ENDS, '');
  }
  return stem + suffix;
}
