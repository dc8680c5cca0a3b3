// The editor's keys: the two formatting keys first, then the standard editing keys,
// then undo and redo. Keys not listed stay unbound (Tab leaves the editor).
import {
  defaultKeymap,
  historyKeymap,
  indentSelection,
  insertNewlineKeepIndent,
  selectParentSyntax,
  toggleTabFocusMode,
} from '@codemirror/commands';
import { type KeyBinding, keymap } from '@codemirror/view';
import { cursorByLine, selectByLine } from './lineMotion';
import { toggleWrap } from './toggleWrap';

const UNBOUND = new Set([selectParentSyntax, indentSelection, toggleTabFocusMode]);

const formatting: KeyBinding[] = [
  { key: 'Mod-b', run: (view) => toggleWrap(view, '**'), preventDefault: true },
  { key: 'Mod-i', run: (view) => toggleWrap(view, '*'), preventDefault: true },
];

// Outside a list or quote Enter keeps the current indentation; Shift-Enter always does.
// Up and down step one visual line over padded headings and short blank lines alike.
const replaced: Record<string, KeyBinding> = {
  Enter: { key: 'Enter', run: insertNewlineKeepIndent, shift: insertNewlineKeepIndent },
  ArrowUp: { key: 'ArrowUp', run: cursorByLine(false), shift: selectByLine(false), preventDefault: true },
  ArrowDown: { key: 'ArrowDown', run: cursorByLine(true), shift: selectByLine(true), preventDefault: true },
};

const editing: KeyBinding[] = defaultKeymap
  .filter((binding) => !binding.run || !UNBOUND.has(binding.run))
  .map((binding) => (binding.key && replaced[binding.key]) || binding);

export function editorKeymap() {
  return keymap.of([...formatting, ...editing, ...historyKeymap]);
}
