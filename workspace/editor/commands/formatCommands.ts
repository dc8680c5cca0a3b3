// The toolbar's and the bubble's commands by name, run on the live editor.
import { toggleWrap } from '../toggleWrap';
import { insertBlock, insertHr } from './insertBlock';
import { insertLink } from './insertLink';
import type { CommandTarget } from './target';
import { toggleLinePrefix } from './toggleLinePrefix';

export type FormatCommand =
  | 'bold' | 'italic' | 'strike' | 'code'
  | 'h1' | 'h2' | 'h3'
  | 'bullet' | 'numbered' | 'check' | 'quote'
  | 'link' | 'hr' | 'image' | 'video' | 'math';

export interface Asking {
  /** Asks for one line of text; null when cancelled. The answer may come later (an in-page dialog). */
  ask(question: string): string | null | Promise<string | null>;
  imagePrompt: string;
  videoPrompt: string;
}

const WRAPS: Partial<Record<FormatCommand, string>> = { bold: '**', italic: '*', strike: '~~', code: '`' };
const PREFIXES: Partial<Record<FormatCommand, string>> = {
  h1: '# ', h2: '## ', h3: '### ', bullet: '- ', numbered: '1. ', check: '- [ ] ', quote: '> ',
};

function insertAddress(view: CommandTarget, answer: string | null | Promise<string | null>): boolean {
  const insert = (text: string | null) => {
    const address = text?.trim();
    if (address) insertBlock(view, `![](${address})`);
  };
  if (answer instanceof Promise) void answer.then(insert, () => undefined);
  else insert(answer);
  return true;
}

function insertMath(view: CommandTarget): boolean {
  const { from, to } = view.state.selection.main;
  if (from === to) return insertBlock(view, '$$ E = mc^2 $$');
  view.dispatch({ changes: { from, to, insert: `$${view.state.sliceDoc(from, to)}$` }, userEvent: 'input.format' });
  view.focus();
  return true;
}

export function runCommand(view: CommandTarget, command: FormatCommand, asking: Asking): boolean {
  const mark = WRAPS[command];
  if (mark) return toggleWrap(view, mark);
  const prefix = PREFIXES[command];
  if (prefix) return toggleLinePrefix(view, prefix);
  switch (command) {
    case 'link':
      return insertLink(view);
    case 'hr':
      return insertHr(view);
    case 'image':
      return insertAddress(view, asking.ask(asking.imagePrompt));
    case 'video':
      return insertAddress(view, asking.ask(asking.videoPrompt));
    case 'math':
      return insertMath(view);
    default:
      return false;
  }
}
