// @vitest-environment jsdom
import { forceParsing } from '@codemirror/language';
import { EditorSelection } from '@codemirror/state';
import { EditorView, type DecorationSet } from '@codemirror/view';
import { describe, expect, it, vi } from 'vitest';
import { createEditor } from './createEditor';

// Records whether the last update took the short road.
let lastEdited = false;
vi.mock('./editedBlock', async (original) => {
  const real = await original<typeof import('./editedBlock')>();
  return {
    ...real,
    editedBlock: (update: Parameters<typeof real.editedBlock>[0]) => {
      const found = real.editedBlock(update);
      lastEdited = found !== null;
      return found;
    },
  };
});

const BLOCKS = [
  '# A heading',
  'Plain words with **strong**, *soft*, `code` and a [link](https://example.org) here.',
  '- a bullet\n- [ ] a task\n- [x] done',
  '> a quote that runs\n> over two lines',
  '![a picture](p.png) then words and $x^2$ inline',
  '$$ e^{i\\pi} + 1 = 0 $$',
  '<!-- a guide -->',
  'Another paragraph\nwith a second line',
  '---',
];
const TEXT = Array.from({ length: 40 }, (_, i) => BLOCKS[i % BLOCKS.length]).join('\n\n');

/** Every decoration the editor shows, as text, so two editors can be compared. */
function picture(view: EditorView): string[] {
  const sets = view.state.facet(EditorView.decorations).map((d) => (typeof d === 'function' ? d(view) : d)) as DecorationSet[];
  return sets.map((set) => {
    const out: string[] = [];
    for (let cur = set.iter(); cur.value; cur.next()) {
      const spec = cur.value.spec;
      const widget = spec.widget ? `${spec.widget.constructor.name}${JSON.stringify(Object.entries(spec.widget).filter(([, v]) => typeof v !== 'object'))}` : '';
      out.push(`${cur.from}-${cur.to} ${spec.class ?? ''}${JSON.stringify(spec.attributes ?? '')}${widget}`);
    }
    return out.join(' | ');
  });
}

function settle(view: EditorView): void {
  expect(forceParsing(view, view.state.doc.length, 10_000)).toBe(true);
}

function open(text: string, at: number): EditorView {
  let view: EditorView | null = null;
  const host = document.createElement('div');
  document.body.append(host);
  createEditor(host, { docId: 'd', value: text, focus: true, typewriter: false, hint: '', bookLang: 'en', onChange: () => {}, onView: (v) => (view = v ?? view) });
  view!.dispatch({ selection: EditorSelection.cursor(at) });
  return view!;
}

describe('decorations after typing inside a line', () => {
  it('are the ones built afresh for the same text and selection, whatever is typed', async () => {
    const typed = ['w', ' ', '*', '**', '#', '# ', '`', '```', '-', '- ', '> ', '$', '$$', '[', ']', '(', ')', '!', '![x](y.png)', '<!--', '-->', '|', '---', '=', '\\', '1. '];
    const view = open(TEXT, 0);
    let seed = 11;
    const random = (n: number) => (seed = (seed * 1103515245 + 12345) % 2147483648) % n;
    let partial = 0;
    for (let i = 0; i < 400; i++) {
      const doc = view.state.doc;
      const line = doc.line(1 + random(doc.lines));
      const at = line.from + random(line.length + 1);
      view.dispatch({ selection: EditorSelection.cursor(at) });
      const removing = i % 4 === 3 && at < line.to;
      const insert = removing ? '' : typed[random(typed.length)];
      lastEdited = false;
      view.dispatch({ changes: { from: at, to: removing ? at + 1 : at, insert }, selection: EditorSelection.cursor(at + insert.length) });
      if (lastEdited) partial++;
      // The parser works to a time budget, so on a busy machine the tree may end
      // short of the text; the decorations follow when it catches up, as here.
      settle(view);
      const typedPicture = picture(view);
      // Moving the caret to another line and back builds every decoration again.
      const caret = view.state.selection;
      view.dispatch({ selection: EditorSelection.cursor(view.state.doc.line(view.state.doc.lineAt(caret.main.head).number === 1 ? 2 : 1).from) });
      view.dispatch({ selection: caret });
      settle(view);
      expect(typedPicture, `after typing ${JSON.stringify(insert)} at ${at}`).toEqual(picture(view));
    }
    // Most plain typing takes the short road; the test is only worth something if it does.
    expect(partial).toBeGreaterThan(100);
    view.destroy();
    await new Promise((done) => setTimeout(done, 100));
    // Hundreds of edits, each checked against a fresh build: slow on a busy machine.
  }, 120_000);
});
