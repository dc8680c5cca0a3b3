// The library header: wordmark, import, theme cycle, account, language and New.
import { Cloud, CloudOff, Moon, Plus, RefreshCw, Sun } from 'lucide-react';
import { nextTheme } from '../../model/theme';
import { workspaceStore } from '../../model/workspace';
import { LanguageList } from '../i18n/LanguageList';
import { libraryTexts } from '../i18n/screens/library';
import { screenTexts, translate } from '../../i18n/translate';
import { useWorkspace } from '../useWorkspace';
import { useAccountButtonLook } from '../account/useDriveStatus';
import { ImportButton } from './ImportButton';
import { Wordmark } from '../common/pictures';

function ThemeButton({ lang }: { lang: string }) {
  const theme = useWorkspace((s) => s.settings.theme);
  const label = screenTexts(lang, libraryTexts).theme;
  return (
    <button
      type="button"
      className="icon-button"
      title={label}
      aria-label={label}
      data-theme-now={theme}
      onClick={() => workspaceStore.getState().setSettings({ theme: nextTheme(theme) })}
    >
      {theme === 'dark' ? <Sun size={18} aria-hidden /> : <Moon size={18} aria-hidden />}
    </button>
  );
}

function AccountButton({ lang, onOpen }: { lang: string; onOpen?: () => void }) {
  const { connected, spinning } = useAccountButtonLook();
  const label = translate(lang, 'account');
  let sign = <CloudOff size={18} aria-hidden />;
  if (connected) sign = spinning ? <RefreshCw size={18} className="spinning" aria-hidden /> : <Cloud size={18} aria-hidden />;
  return (
    <button type="button" className="icon-button" title={label} aria-label={label} data-signed-in={connected} data-spinning={spinning} onClick={onOpen}>
      {sign}
    </button>
  );
}

export interface LibraryHeaderProps {
  lang: string;
  onNew(): void;
  onImportFailure(failed: boolean): void;
  onAccount?: () => void;
}

export function LibraryHeader({ lang, onNew, onImportFailure, onAccount }: LibraryHeaderProps) {
  return (
    <header className="library-header">
      <Wordmark />
      <ImportButton lang={lang} onFailure={onImportFailure} />
      <span className="header-gap" />
      <ThemeButton lang={lang} />
      <AccountButton lang={lang} onOpen={onAccount} />
      <LanguageList lang={lang} />
      <button type="button" className="primary new-book" onClick={onNew}>
        <Plus size={16} aria-hidden />
        {translate(lang, 'newBook')}
      </button>
    </header>
  );
}
