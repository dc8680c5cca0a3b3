import { ensureSyntaxTree } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { markdownSupport } from '../markdownSupport';
import { mediaRanges } from './mediaRanges';

function widgetsOf(line: string) {
  const state = EditorState.create({ doc: line, extensions: markdownSupport() });
  const tree = ensureSyntaxTree(state, state.doc.length, 5000)!;
  return mediaRanges(state, tree, 0, line.length).map(({ from, to, widget }) => [
    line.slice(from, to),
    widget.kind,
    widget.src,
    widget.alt,
  ]);
}

describe('what the editor shows in place of the text of a line', () => {
  it.each([
    ['![A cat](https://x.org/cat.png)', [['![A cat](https://x.org/cat.png)', 'img', 'https://x.org/cat.png', 'A cat']]],
    ['![cat](<https://x.org/c.png> "The title")', [['![cat](<https://x.org/c.png> "The title")', 'img', 'https://x.org/c.png', 'cat']]],
    ['See ![](https://youtu.be/dQw4w9WgXcQ) here', [['![](https://youtu.be/dQw4w9WgXcQ)', 'frame', 'https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ', '']]],
    ['![v](blob:http://x/1.webm)', [['![v](blob:http://x/1.webm)', 'video', 'blob:http://x/1.webm', 'v']]],
    ['![ref][label]', []],
    ['  $$ E = mc^2 $$ ', [['  $$ E = mc^2 $$ ', 'math', 'E = mc^2', '']]],
    ['Area $\\pi r^2$ and cost $5.', [['$\\pi r^2$', 'imath', '\\pi r^2', '']]],
    ['    indented $x$ code', []],
  ])('%s', (line, expected) => {
    expect(widgetsOf(line)).toEqual(expected);
  });
});
