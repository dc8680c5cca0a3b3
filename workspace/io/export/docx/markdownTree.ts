// The dialect's grammar as the Word writer reads it: the editor's CommonMark
// with GitHub's extensions, plus footnote references, which only exports read.
// Bare web addresses are found in the text afterwards (see the body writer):
// the grammar's own rule for them looks at every letter and costs a long book
// a third of its reading time.
import { parser, Strikethrough, Table, TaskList, type MarkdownConfig } from '@lezer/markdown';

const FootnoteReference: MarkdownConfig = {
  defineNodes: ['FootnoteReference'],
  parseInline: [
    {
      name: 'FootnoteReference',
      before: 'Link',
      parse(cx, next, pos) {
        if (next !== 91 /* [ */ || cx.char(pos + 1) !== 94 /* ^ */) return -1;
        const found = /^\[\^([^\]\s]{1,100})\]/.exec(cx.slice(pos, Math.min(cx.end, pos + 104)));
        return found ? cx.addElement(cx.elt('FootnoteReference', pos, pos + found[0].length)) : -1;
      },
    },
  ],
};

export const exportMarkdown = parser.configure([Table, TaskList, Strikethrough, FootnoteReference]);
