// The foot of the editor: chapter navigation, the status line and the toast.
import { countText } from '../i18n/plurals';
import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useStore } from 'zustand';
import type { Book, BookItem } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../../i18n/translate';
import { itemWords } from '../outline/itemWords';
import { viewState } from '../root/viewState';
import { useWorkspace } from '../useWorkspace';
import { neighbours } from './chapterNav';

export function ChapterNav({ lang, book, item }: { lang: string; book: Book; item: BookItem }) {
  const { previous, next } = neighbours(book, item);
  if (!previous && !next) return null;
  const go = (target?: BookItem) => target && workspaceStore.getState().setActive(target.id);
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
}

export function StatusLine({ lang, item }: { lang: string; item: BookItem }) {
  const saving = useWorkspace((s) => s.saving);
  const saveError = useWorkspace((s) => s.saveError);
  const state = saveError ? translate(lang, 'saveFailed') : saving ? translate(lang, 'saving') : translate(lang, 'saved');
  return (
    <div className="status-line">
      <span className="word-count">
        {countText(lang, 'words', itemWords(item))} ·{' '}
      </span>
      <span className={saveError ? 'save-status save-failed' : 'save-status'} role="status" aria-live="polite">
        {state}
      </span>
    </div>
  );
}

export function Toast() {
  const toast = useStore(viewState, (v) => v.toast);
  return (
    <div className="toast" role="status" aria-live="polite">
      {toast && <span>{toast}</span>}
    </div>
  );
}
