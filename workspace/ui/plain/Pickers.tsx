// The language list and the theme swatches of the plain views, so every
// interface language and every theme can be chosen before the real screens land.
import '../../../web/styles/pickers.css';
import { swatchColours, THEME_IDS } from '../../model/theme';
import { workspaceStore } from '../../model/workspace';
import { LanguageList } from '../i18n/LanguageList';
import { screenTexts, translate } from '../i18n/translate';
import { libraryTexts } from '../i18n/screens/library';
import { useWorkspace } from '../useWorkspace';

export function Pickers() {
  const settings = useWorkspace((s) => s.settings);
  const { setSettings } = workspaceStore.getState();
  const names = screenTexts(settings.lang, libraryTexts).themes;
  return (
    <div className="pickers">
      <div className="theme-swatches" role="group" aria-label={translate(settings.lang, 'theme')}>
        {THEME_IDS.map((id) => {
          const { bg, ink } = swatchColours(id, settings);
          return (
            <button
              key={id}
              type="button"
              className="swatch"
              data-theme-id={id}
              title={names[id]}
              aria-label={names[id]}
              aria-pressed={settings.theme === id}
              style={{ background: bg, color: ink }}
              onClick={() => setSettings({ theme: id })}
            >
              Aa
            </button>
          );
        })}
      </div>
      <LanguageList lang={settings.lang} />
    </div>
  );
}
