// The formatting toolbar under the title bar. It holds the writing-mode
// switches; the text commands join it with the formatting module.
import { Eye, Keyboard } from 'lucide-react';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../../i18n/translate';
import { useWorkspace } from '../useWorkspace';

export function Toolbar({ lang }: { lang: string }) {
  const focus = useWorkspace((s) => s.settings.focus);
  const typewriter = useWorkspace((s) => s.settings.typewriter);
  const { setSettings } = workspaceStore.getState();
  const keepEditorFocus = (event: React.MouseEvent) => event.preventDefault();
  return (
    <div className="toolbar" role="toolbar" aria-label={translate(lang, 'formatting')}>
      <span className="sep" />
      <button type="button" className="icon" title={translate(lang, 'focus')} aria-label={translate(lang, 'focus')} aria-pressed={focus} onMouseDown={keepEditorFocus} onClick={() => setSettings({ focus: !focus })}>
        <Eye size={16} aria-hidden />
      </button>
      <button type="button" className="icon" title={translate(lang, 'typewriter')} aria-label={translate(lang, 'typewriter')} aria-pressed={typewriter} onMouseDown={keepEditorFocus} onClick={() => setSettings({ typewriter: !typewriter })}>
        <Keyboard size={16} aria-hidden />
      </button>
    </div>
  );
}
