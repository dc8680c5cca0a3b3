// Inline styles by syntax tag. Headings are styled by the preview's line classes instead.
import { HighlightStyle } from '@codemirror/language';
import { EditorView } from '@codemirror/view';
import { tags } from '@lezer/highlight';
import { rangeHighlighting } from './rangeHighlight';

export const manuscriptHighlight = HighlightStyle.define([
  { tag: tags.strong, fontWeight: '700' },
  { tag: tags.emphasis, fontStyle: 'italic' },
  { tag: tags.strikethrough, textDecoration: 'line-through' },
  {
    tag: tags.monospace,
    fontFamily: 'ui-monospace, SFMono-Regular, Menlo, monospace',
    fontSize: '0.86em',
    background: 'var(--bg-hover, rgba(0, 0, 0, 0.06))',
    borderRadius: '4px',
    padding: '1px 4px',
  },
  { tag: tags.link, textDecoration: 'underline' },
  { tag: tags.comment, class: 'cm-guide' },
]);

export const highlighting = [
  manuscriptHighlight.module ? EditorView.styleModule.of(manuscriptHighlight.module) : [],
  rangeHighlighting(manuscriptHighlight),
];
