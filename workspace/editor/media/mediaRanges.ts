// The pieces of one line that the media widgets stand in for. The live preview reads
// the same ranges so that it leaves them alone.
import type { EditorState } from '@codemirror/state';
import type { Tree } from '@lezer/common';
import { iterateAround } from '../blocksAround';
import { displayFormulaLine, inlineFormulas } from './mathPatterns';
import { MediaWidget } from './mediaWidget';
import { detectVideo } from './videoDetector';

export interface MediaRange {
  from: number;
  to: number;
  widget: MediaWidget;
}

const IMAGE = /^!\[([^\]]*)\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\)$/;

export function imageWidget(source: string): MediaWidget | null {
  const m = IMAGE.exec(source);
  if (!m) return null;
  const [, alt, address] = m;
  const video = detectVideo(address);
  return video ? new MediaWidget(video.kind, video.src, alt) : new MediaWidget('img', address, alt);
}

/** Ranges of one inactive line, in document order. */
export function mediaRanges(state: EditorState, tree: Tree, lineFrom: number, lineTo: number): MediaRange[] {
  const text = state.sliceDoc(lineFrom, lineTo);
  const tex = displayFormulaLine(text);
  if (tex !== null) return [{ from: lineFrom, to: lineTo, widget: new MediaWidget('math', tex, '') }];

  const found: MediaRange[] = [];
  if (text.includes('![')) {
    iterateAround(tree, lineFrom, lineTo, (node, from, to) => {
      if (node.name !== 'Image') return;
      // Images that start on another line, or run past this one, are left to the preview.
      if (from >= lineFrom && to <= lineTo) {
        const widget = imageWidget(state.sliceDoc(from, to));
        if (widget) found.push({ from, to, widget });
      }
      return false;
    });
  }
  if (text.includes('$') && !text.startsWith('    ')) {
    for (const m of inlineFormulas(text)) {
      const from = lineFrom + m.from;
      const to = lineFrom + m.to;
      if (found.some((r) => r.from < to && from < r.to)) continue;
      found.push({ from, to, widget: new MediaWidget('imath', m.tex, '') });
    }
    found.sort((a, b) => a.from - b.from);
  }
  return found;
}
