// The title bar: back to the library with the book and chapter names, then the
// sidebar, account, full-screen, formatting and panel switches.
import { useTextsRedraw } from '../useWorkspace';
import { ArrowLeft, Library, Maximize, PanelRight, Type } from 'lucide-react';
import { useStore } from 'zustand';
import { memo } from 'react';
import { workspaceStore } from '../../model/workspace';
import { translate, type TextKey } from '../../i18n/translate';
import { toggleFullScreen } from '../root/fullScreen';
import { viewState } from '../root/viewState';
import { withShortcut } from '../common/shortcutHint';
import { AccountButton } from '../account/AccountButton';

/** Takes the two names alone, so typing in the chapter does not redraw the bar. */
export const TitleBar = memo(function TitleBar({ lang, bookTitle, itemName }: { lang: string; bookTitle: string; itemName: string }) {
  useTextsRedraw();
  const t = (key: TextKey) => translate(lang, key);
  const pinned = useStore(viewState, (v) => v.sidebarPinned);
  const tools = useStore(viewState, (v) => v.toolsShown);
  const panel = useStore(viewState, (v) => v.panel);
  return (
    <header className="title-bar">
      <button type="button" className="title-button" title={withShortcut(t('library'), { key: 'L', shift: true })} onClick={() => workspaceStore.getState().openBook(null)}>
        <ArrowLeft size={16} aria-hidden className="flip-rtl" />
        <span className="sr-only">{t('library')}</span>
        <span className="title-text" dir="auto">
          {bookTitle || t('untitledBook')}
        </span>
        {/* The separator stands in the interface's direction, outside the name's own. */}
        <span className="title-item">
          {'· '}
          <bdi>{itemName}</bdi>
        </span>
      </button>
      <span className="title-gap" />
      <button
        type="button"
        className="bar-button"
        title={withShortcut(t('sidebarToggle'), { key: '\\' })}
        aria-label={t('sidebarToggle')}
        aria-pressed={pinned}
        onClick={() => viewState.setState((v) => ({ sidebarPinned: !v.sidebarPinned, sidebarPeek: false }))}
      >
        <Library size={17} aria-hidden />
      </button>
      <AccountButton lang={lang} className="bar-button" size={17} />
      <button type="button" className="bar-button" title={t('fullscreen')} aria-label={t('fullscreen')} onClick={toggleFullScreen}>
        <Maximize size={17} aria-hidden />
      </button>
      <button
        type="button"
        className="bar-button"
        title={t('formatting')}
        aria-label={t('formatting')}
        aria-pressed={tools}
        onClick={() => viewState.setState((v) => ({ toolsShown: !v.toolsShown }))}
      >
        <Type size={17} aria-hidden />
      </button>
      <button
        type="button"
        className="bar-button"
        title={t('panelToggle')}
        aria-label={t('panelToggle')}
        aria-pressed={panel !== null}
        onClick={() => viewState.setState((v) => ({ panel: v.panel ? null : 'publish' }))}
      >
        <PanelRight size={17} aria-hidden className="flip-rtl" />
      </button>
    </header>
  );
});
