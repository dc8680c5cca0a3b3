// The manuscript dialect: CommonMark with GitHub's tables, task items, two-tilde
// strikethrough and bare addresses; HTML comments are the guide comments.
import { commonmarkLanguage, markdown } from '@codemirror/lang-markdown';
import { Prec } from '@codemirror/state';
import { keymap } from '@codemirror/view';
import { Autolink, Strikethrough, Table, TaskList } from '@lezer/markdown';
import { enterRule, markerOverContinued } from './enterRule';

export function markdownSupport() {
  const support = markdown({
    base: commonmarkLanguage,
    extensions: [Table, TaskList, Strikethrough, Autolink],
    addKeymap: false,
    completeHTMLTags: false,
    pasteURLAsLink: false,
  });
  return [
    support,
    support.language.data.of({ commentTokens: { block: { open: '<!--', close: '-->' } } }),
    Prec.high(keymap.of([{ key: 'Enter', run: enterRule }])),
    markerOverContinued,
  ];
}
