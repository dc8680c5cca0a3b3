// The foot of the editor: chapter navigation, the status line and the toast.
import { memo, useSyncExternalStore } from 'react';
import { countText } from '../i18n/plurals';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useStore } from 'zustand';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../../i18n/translate';
import { viewState } from '../root/viewState';
import { useWorkspace, useTextsRedraw } from '../useWorkspace';

// The foot stands outside the keystroke's path: it takes only what it shows, and
// redraws when that changes, not for every edit of the chapter.
export const ChapterNav = memo(function ChapterNav({ lang, previous, next }: { lang: string; previous?: string; next?: string }) {
  useTextsRedraw();
  if (!previous && !next) return null;
  const go = (target?: string) => target && workspaceStore.getState().setActive(target);
  return (
    <nav className="chapter-nav" aria-label={`${translate(lang, 'prevChapter')} / ${translate(lang, 'nextChapter')}`}>
      <button type="button" title={translate(lang, 'prevChapter')} aria-label={translate(lang, 'prevChapter')} disabled={!previous} onClick={() => go(previous)}>
        <ChevronLeft size={16} aria-hidden className="flip-rtl" />
      </button>
      <button type="button" title={translate(lang, 'nextChapter')} aria-label={translate(lang, 'nextChapter')} disabled={!next} onClick={() => go(next)}>
        <ChevronRight size={16} aria-hidden className="flip-rtl" />
      </button>
    </nav>
  );
});

export const StatusLine = memo(function StatusLine({ lang, words }: { lang: string; words: number }) {
  useTextsRedraw();
  // Text still in the editor, not yet taken by the store, is not saved either.
  const handing = useSyncExternalStore(workspaceStore.handoff.subscribe, () => workspaceStore.handoff.waiting);
  const saving = useWorkspace((s) => s.saving) || handing;
  const saveError = useWorkspace((s) => s.saveError);
  const state = saveError ? translate(lang, 'saveFailed') : saving ? translate(lang, 'saving') : translate(lang, 'saved');
  return (
    <div className="status-line">
      <span className="word-count">
        {countText(lang, 'words', words)} ·{' '}
      </span>
      <span className={saveError ? 'save-status save-failed' : 'save-status'} role="status" aria-live="polite">
        {state}
      </span>
    </div>
  );
});

export function Toast() {
  const toast = useStore(viewState, (v) => v.toast);
  return (
    <div className="toast" role="status" aria-live="polite">
      {toast && <span>{toast}</span>}
    </div>
  );
}
