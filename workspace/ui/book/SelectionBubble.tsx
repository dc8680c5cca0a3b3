// Five commands floating over a selection while the toolbar is hidden.
import type { EditorView } from '@codemirror/view';
import { Link } from 'lucide-react';
import type { SelectionPoint } from '../../editor/props';
import type { FormatCommand } from '../../editor/formatting';
import { translate, type TextKey } from '../../i18n/translate';
import { runFormat } from './runFormat';
import { keepEditorFocus } from './Toolbar';

const BUTTONS: [FormatCommand & TextKey, React.ReactNode, string?][] = [
  ['bold', 'B', 'bubble-bold'],
  ['italic', 'I', 'bubble-italic'],
  ['h2', 'H'],
  ['quote', '“'],
  ['link', <Link key="link" size={15} aria-hidden />],
];

export function SelectionBubble({ lang, point, editor }: { lang: string; point: SelectionPoint; editor: () => EditorView | null }) {
  return (
    <div className="bubble" role="toolbar" aria-label={translate(lang, 'formatting')} style={{ left: point.x - 8, top: point.y - 10 }} onMouseDown={keepEditorFocus}>
      {BUTTONS.map(([command, face, className]) => (
        <button key={command} type="button" className={className} aria-label={translate(lang, command)} onClick={() => runFormat(editor(), command, lang)}>
          {face}
        </button>
      ))}
    </div>
  );
}
