// The live preview: Markdown read as the writer would read it, with every line under
// the selection shown raw. Only the visible lines are decorated.
import { syntaxTree } from '@codemirror/language';
import type { Range } from '@codemirror/state';
import { Decoration, type EditorView } from '@codemirror/view';
import { activeLines } from './activeLines';
import { iterateAround } from './blocksAround';
import { decorationPlugin, forEachVisibleLine } from './decorationPlugin';
import type { Stretch } from './editedBlock';
import { visibleMediaRanges } from './media/visibleMedia';
import { needsRebuild } from './treeChanged';
import { BulletWidget, CheckWidget } from './widgets';

const HIDDEN_MARKS = new Set(['HeaderMark', 'EmphasisMark', 'QuoteMark', 'CodeMark', 'LinkMark', 'URL', 'StrikethroughMark']);
const TASK_BULLET = /^\s*[-*+]\s+\[[ xX]\]/;
const hidden = Decoration.replace({});
const bullet = Decoration.replace({ widget: new BulletWidget() });
const lineClass = new Map<string, Decoration>();

function line(cls: string): Decoration {
  let deco = lineClass.get(cls);
  if (!deco) lineClass.set(cls, (deco = Decoration.line({ class: cls })));
  return deco;
}

/** Bare web addresses stay readable; only the addresses of links and images are hidden. */
function isBareAddress(parentName: string | undefined): boolean {
  return parentName !== 'Link' && parentName !== 'Image';
}

function build(view: EditorView, stretches: readonly Stretch[]): Range<Decoration>[] {
  const { state } = view;
  const doc = state.doc;
  const tree = syntaxTree(state);
  const active = activeLines(state);
  const found: Range<Decoration>[] = [];
  // Widgets of the media layer own their text; the preview must not cut into it.
  const covered = visibleMediaRanges(view, stretches);

  const hide = (from: number, to: number) => {
    const end = Math.min(to, doc.lineAt(from).to);
    if (end > from) found.push(hidden.range(from, end));
  };

  forEachVisibleLine(view, (l) => {
    if (active.has(l.number)) return;
    if (l.length === 0) found.push(line('cm-blank').range(l.from));
  }, stretches);

  for (const { from, to } of stretches) {
    iterateAround(tree, from, to, (node, nodeFrom, nodeTo) => {
      const name = node.name;
      if (covered.some((r) => nodeFrom >= r.from && nodeTo <= r.to && nodeTo > nodeFrom)) return false;
      const startLine = doc.lineAt(nodeFrom);
      const lineActive = active.has(startLine.number);

      if (name.startsWith('ATXHeading')) {
        found.push(line(`cm-h${name.slice(10)}`).range(startLine.from));
      } else if (name === 'Blockquote') {
        const first = Math.max(startLine.number, doc.lineAt(from).number);
        const last = Math.min(doc.lineAt(nodeTo).number, doc.lineAt(to).number);
        for (let n = first; n <= last; n++) found.push(line('cm-quote').range(doc.line(n).from));
      } else if (name === 'ListMark') {
        if (!lineActive) {
          if (TASK_BULLET.test(startLine.text)) hide(nodeFrom, nodeTo + 1);
          else if (nodeTo - nodeFrom === 1 && '-*+'.includes(doc.sliceString(nodeFrom, nodeTo)))
            found.push(bullet.range(nodeFrom, nodeTo));
        }
      } else if (name === 'TaskMarker') {
        const ticked = /[xX]/.test(doc.sliceString(nodeFrom + 1, nodeFrom + 2));
        found.push(Decoration.replace({ widget: new CheckWidget(ticked) }).range(nodeFrom, nodeTo));
        if (ticked) found.push(line('cm-done').range(startLine.from));
      } else if (name === 'HorizontalRule') {
        found.push(line('cm-hr').range(startLine.from));
        if (!lineActive) hide(nodeFrom, nodeTo);
      } else if (HIDDEN_MARKS.has(name) && !lineActive && nodeTo > nodeFrom) {
        if (name === 'URL' && isBareAddress(node.node.parent?.name)) return;
        const spaced = (name === 'HeaderMark' || name === 'QuoteMark') && doc.sliceString(nodeTo, nodeTo + 1) === ' ';
        hide(nodeFrom, spaced ? nodeTo + 1 : nodeTo);
      }
    });
  }
  return found;
}

export const livePreview = decorationPlugin(build, needsRebuild);
