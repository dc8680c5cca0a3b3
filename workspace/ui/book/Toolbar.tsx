// The formatting toolbar under the title bar: text commands, inserts and the
// writing-mode switches. A press never takes focus or the selection from the editor.
import { memo, type MouseEvent } from 'react';
import type { EditorView } from '@codemirror/view';
import {
  Bold, Clapperboard, Code, Eye, Heading1, Heading2, Heading3, ImagePlus, Italic, Keyboard, Link, List, ListOrdered,
  Mic, MicOff, Minus, Quote, Sigma, SquareCheck, Strikethrough, type LucideIcon,
} from 'lucide-react';
import type { FormatCommand } from '../../editor/formatting';
import { translate, type TextKey } from '../../i18n/translate';
import { workspaceStore } from '../../model/workspace';
import { useWorkspace, useTextsRedraw } from '../useWorkspace';
import { runFormat } from './runFormat';
import { withShortcut, type Chord } from '../common/shortcutHint';

type Entry = [FormatCommand, TextKey, LucideIcon, Chord?] | 'sep';

const ENTRIES: Entry[] = [
  ['bold', 'bold', Bold, { key: 'B' }],
  ['italic', 'italic', Italic, { key: 'I' }],
  ['strike', 'strike', Strikethrough],
  ['code', 'code', Code],
  'sep',
  ['h1', 'h1', Heading1],
  ['h2', 'h2', Heading2],
  ['h3', 'h3', Heading3],
  'sep',
  ['bullet', 'list', List],
  ['numbered', 'numbered', ListOrdered],
  ['check', 'checklist', SquareCheck],
  'sep',
  ['quote', 'quote', Quote],
  ['link', 'link', Link],
  ['hr', 'hr', Minus],
  'sep',
  ['image', 'insertImage', ImagePlus],
  ['video', 'insertVideo', Clapperboard],
  ['math', 'insertMath', Sigma],
];

/** Keeps the editor's focus and selection while a toolbar button is pressed. */
export const keepEditorFocus = (event: MouseEvent) => event.preventDefault();

export interface ToolbarProps {
  lang: string;
  editor: () => EditorView | null;
  dictating: boolean;
  onDictate(): void;
}

export const Toolbar = memo(function Toolbar({ lang, editor, dictating, onDictate }: ToolbarProps) {
  useTextsRedraw();
  const focus = useWorkspace((s) => s.settings.focus);
  const typewriter = useWorkspace((s) => s.settings.typewriter);
  const { setSettings } = workspaceStore.getState();
  return (
    <div className="toolbar" role="toolbar" aria-label={translate(lang, 'formatting')}>
      {ENTRIES.map((entry, index) => {
        if (entry === 'sep') return <span key={`sep${index}`} className="sep" />;
        const [command, key, Icon, keys] = entry;
        const label = translate(lang, key);
        return (
          <button
            key={command}
            type="button"
            className="icon"
            title={keys ? withShortcut(label, keys) : label}
            aria-label={label}
            onMouseDown={keepEditorFocus}
            onClick={() => runFormat(editor(), command, lang)}
          >
            <Icon size={16} aria-hidden />
          </button>
        );
      })}
      <span className="sep" />
      <button
        type="button"
        className={dictating ? 'icon on rec' : 'icon'}
        title={dictating ? translate(lang, 'dictateStop') : `${translate(lang, 'dictate')} — ${translate(lang, 'dictateHint')}`}
        aria-label={translate(lang, 'dictate')}
        aria-pressed={dictating}
        onMouseDown={keepEditorFocus}
        onClick={onDictate}
      >
        {dictating ? <MicOff size={16} aria-hidden /> : <Mic size={16} aria-hidden />}
      </button>
      <span className="sep" />
      <button type="button" className="icon" title={translate(lang, 'focus')} aria-label={translate(lang, 'focus')} aria-pressed={focus} onMouseDown={keepEditorFocus} onClick={() => setSettings({ focus: !focus })}>
        <Eye size={16} aria-hidden />
      </button>
      <button type="button" className="icon" title={translate(lang, 'typewriter')} aria-label={translate(lang, 'typewriter')} aria-pressed={typewriter} onMouseDown={keepEditorFocus} onClick={() => setSettings({ typewriter: !typewriter })}>
        <Keyboard size={16} aria-hidden />
      </button>
    </div>
  );
});
