// The interface-language list: every UI language under its own name, in list order.
import '../../../web/styles/pickers.css';
import { workspaceStore } from '../../model/workspace';
import { UI_LANGUAGES } from '../../i18n/languages';
import { translate } from '../../i18n/translate';

export function LanguageList({ lang }: { lang: string }) {
  return (
    <select
      className="language-list"
      aria-label={translate(lang, 'language')}
      value={lang}
      onChange={(event) => workspaceStore.getState().setSettings({ lang: event.target.value })}
    >
      {UI_LANGUAGES.map((l) => (
        <option key={l.code} value={l.code} lang={l.code} dir={l.rtl ? 'rtl' : 'ltr'}>
          {l.name}
        </option>
      ))}
    </select>
  );
}
