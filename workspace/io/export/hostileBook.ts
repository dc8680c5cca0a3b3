// A book written to break exports: no title, script hidden in formulas, raw
// HTML that XHTML forbids, links that lead nowhere, addresses with spaces and
// nesting far past what readers accept. Every export of it must still be
// valid and free of script.
import type { Book } from '../../model/types';
import { bookOf } from './testBook';

const deepTex = `${'{'.repeat(20_000)}x${'}'.repeat(20_000)}`;

export function hostileBook(title = ''): Book {
  return bookOf(
    [
      ['part', ''],
      ['part', '   '],
      [
        'chapter',
        [
          '# Where links go',
          'To [the heading](#a-heading), to [one twice over](#a-heading-1), to [nowhere](#missing), to [my notes](notes.md), to [numbers](#1-numbers-first), to [a page](<https://example.org/a page?q=1 2>) and [mail](mailto:ada@example.org).',
          '<a title="$" onerror="alert(1)" x="$">titled</a> <a href="$javascript:alert(1)$">addressed</a> <a href="javascript:alert(2)">plain</a>',
          '<video title="$" onerror="alert(3)" x="$" controls src="https://example.org/v.mp4"></video>',
          `A formula too deep: $${deepTex}$ and one that is not: $a^2$.`,
          '<video controls src="https://example.org/my clip.mp4"></video>',
          '![A clip with a space](<https://example.org/other clip.webm>)',
          '| Left | Centre | Right |\n|:--|:-:|--:|\n| 1 | 2 | 3 |',
        ].join('\n\n'),
      ],
      [
        'chapter',
        [
          '# A heading',
          '<style>p{color:red}</style>',
          '<p id="same">one</p><p id="same">two</p><span id="has space">spaced</span>',
          '<center>centred</center> <font color="red" face="serif">font</font> <big>big</big> <tt>teletype</tt> <strike>struck</strike> <acronym title="x">acr</acronym>',
          '<ul><p>a paragraph in a list</p><li>an item</li></ul>',
          '<p align="right">right</p><table border="2" bgcolor="#fff" cellpadding="3"><tr><td valign="top" width="10" align="center">cell</td></tr></table>',
          '## A heading',
          '### 1. Numbers first',
        ].join('\n\n'),
      ],
      [
        'chapter',
        [
          '# Deep',
          `${'- '.repeat(5000)}listed`,
          `${'> '.repeat(5000)}quoted`,
          `${'<div>'.repeat(400)}nested${'</div>'.repeat(400)}`,
          `${'<ul><li>'.repeat(300)}item${'</li></ul>'.repeat(300)}`,
          `${'<span>'.repeat(400)}spanned${'</span>'.repeat(400)}`,
        ].join('\n\n'),
      ],
    ],
    { title, author: '  ' },
  );
}
