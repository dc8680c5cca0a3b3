// The book every export is tried on by the real readers: parts, a chapter with
// scenes, notes and the plan page, math, a picture address, videos, a table, a
// quote, a list, a footnote and awkward characters; its twin is the same book in Arabic.
import type { Book } from '../../model/types';
import { bookOf } from './testBook';

/** A 2×2 red PNG. */
export const COVER_PNG = Uint8Array.from(
  atob(
    'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP4z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==',
  ),
  (c) => c.charCodeAt(0),
);

export function sampleBook(lang = 'en'): Book {
  const arabic = lang === 'ar';
  return bookOf(
    [
      ['part', arabic ? 'الجزء *الأول*' : 'Part *One* & <Two>'],
      [
        'chapter',
        `# ${arabic ? 'البداية' : 'The Beginning'}\n\n<!-- Who wants what? -->\n\nIt was *late*, and **cold**. Energy is $E=mc^2$.\nA soft break.  \nA hard break.\n\n$$\n\\frac{a}{b}\n$$\n\n> A quote\n> of two lines.\n\n- one\n- two\n- [ ] open\n- [x] done\n\n---\n\n| Name | Role |\n|---|---|\n| Ada | Hero |\n\n![A picture](https://example.org/picture.jpg)\n\n![Clip](https://example.org/clip.mp4)\n\n![Talk](https://youtu.be/dQw4w9WgXcQ)\n\nSee www.example.org and ~~this~~.\u00a0Done\u0007.\n\n<svg width="20" height="20"><circle cx="10" cy="10" r="8"/></svg>\n\n<script>alert(1)</script>\n`,
      ],
      ['scene', 'The first scene.'],
      ['scene', '### A scene heading\n\nThe second scene.'],
      ['chapter', '<!-- only a guide -->\n'],
      ['part', 'Two'],
      ['chapter', '# Chapter Two\nFollowing line in the heading block.\n\n#### Deep heading\n\n* * *\n\nEnd.[^end]\n\n[^end]: The *last* word.'],
      ['note', '# A note\n\nRemember the cat.'],
      ['plan', '# Plan\n\nSummary.'],
    ],
    {
      title: arabic ? 'كتاب & <اختبار>' : 'Test & <Book>',
      author: arabic ? 'كاتب' : 'A. "Writer"',
      lang,
      cover: { id: 'cover-1', name: 'cover.png', type: 'image/png', size: COVER_PNG.byteLength },
    },
  );
}
