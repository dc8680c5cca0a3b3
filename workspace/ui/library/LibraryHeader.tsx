// The library header: wordmark, import, theme cycle, account, language and New.
import { Moon, Plus, Sun } from 'lucide-react';
import { nextTheme } from '../../model/theme';
import { workspaceStore } from '../../model/workspace';
import { LanguageList } from '../i18n/LanguageList';
import { libraryTexts } from '../i18n/screens/library';
import { screenTexts, translate } from '../../i18n/translate';
import { useWorkspace } from '../useWorkspace';
import { AccountButton } from '../account/AccountButton';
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

export interface LibraryHeaderProps {
  lang: string;
  onNew(): void;
  onImportFailure(failed: boolean): void;
}

export function LibraryHeader({ lang, onNew, onImportFailure }: LibraryHeaderProps) {
  return (
    <header className="library-header">
      <Wordmark />
      <ImportButton lang={lang} onFailure={onImportFailure} />
      <span className="header-gap" />
      <ThemeButton lang={lang} />
      <AccountButton lang={lang} className="icon-button" size={18} />
      <LanguageList lang={lang} />
      <button type="button" className="primary new-book" onClick={onNew}>
        <Plus size={16} aria-hidden />
        {translate(lang, 'newBook')}
      </button>
    </header>
  );
}
