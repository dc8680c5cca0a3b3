// The side panel's four tabs.
import { Clock, Globe, Settings, Target } from 'lucide-react';
import { useStore } from 'zustand';
import type { Book, BookItem } from '../../model/types';
import { bookWorkspaceTexts } from '../i18n/screens/bookWorkspace';
import { screenTexts, translate } from '../../i18n/translate';
import { viewState, type Panel } from '../root/viewState';
import { HistoryTab } from './panel/HistoryTab';
import { PublishTab } from '../publish/PublishTab';
import { SettingsTab } from './panel/SettingsTab';
import { StatsTab } from './panel/StatsTab';

const TABS = [
  ['publish', Globe],
  ['history', Clock],
  ['stats', Target],
  ['settings', Settings],
] as const;

export function SidePanel({ lang, book, item }: { lang: string; book: Book; item: BookItem }) {
  const panel = useStore(viewState, (v) => v.panel) as Exclude<Panel, null>;
  return (
    <aside className="side-panel" aria-label={screenTexts(lang, bookWorkspaceTexts).tabs}>
      <div className="panel-tabs" role="group">
        {TABS.map(([id, Icon]) => (
          <button key={id} type="button" className="bar-button" title={translate(lang, id)} aria-label={translate(lang, id)} aria-pressed={panel === id} onClick={() => viewState.setState({ panel: id })}>
            <Icon size={17} aria-hidden />
          </button>
        ))}
      </div>
      <div className="panel-body">
        {panel === 'publish' && <PublishTab lang={lang} book={book} />}
        {panel === 'history' && <HistoryTab lang={lang} bookId={book.id} item={item} />}
        {panel === 'stats' && <StatsTab lang={lang} book={book} item={item} />}
        {panel === 'settings' && <SettingsTab lang={lang} />}
      </div>
    </aside>
  );
}
