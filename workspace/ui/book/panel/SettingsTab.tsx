// Theme swatches with the custom colours, the interface language and the text size.
import '../../../../web/styles/pickers.css';
import { isLowContrast, largerFontSize, smallerFontSize, swatchColours, THEME_IDS } from '../../../model/theme';
import { workspaceStore } from '../../../model/workspace';
import { LanguageList } from '../../i18n/LanguageList';
import { libraryTexts } from '../../i18n/screens/library';
import { screenTexts, translate } from '../../../i18n/translate';
import { formatCount } from '../../common/formats';
import { useWorkspace } from '../../useWorkspace';

export function SettingsTab({ lang }: { lang: string }) {
  const t = (key: Parameters<typeof translate>[1]) => translate(lang, key);
  const settings = useWorkspace((s) => s.settings);
  const { setSettings } = workspaceStore.getState();
  const names = screenTexts(lang, libraryTexts).themes;
  return (
    <section className="panel-tab settings-tab">
      <h2>{t('theme')}</h2>
      <div className="theme-swatches" role="group" aria-label={t('theme')}>
        {THEME_IDS.map((id) => {
          const { bg, ink } = swatchColours(id, settings);
          return (
            <button
              key={id}
              type="button"
              className="swatch-tile"
              data-theme-id={id}
              title={names[id]}
              aria-label={names[id]}
              aria-pressed={settings.theme === id}
              onClick={() => setSettings({ theme: id })}
            >
              <span className="swatch" style={{ background: bg, color: ink }} aria-hidden>
                Aa
              </span>
              <span className="swatch-name" aria-hidden>
                {names[id]}
              </span>
            </button>
          );
        })}
      </div>
      {settings.theme === 'custom' && (
        <div className="custom-colours">
          <label>
            {t('bgColor')}
            <input type="color" value={settings.customBg} onChange={(e) => setSettings({ customBg: e.target.value })} />
          </label>
          <label>
            {t('textColor')}
            <input type="color" value={settings.customInk} onChange={(e) => setSettings({ customInk: e.target.value })} />
          </label>
          {isLowContrast(settings.customBg, settings.customInk) && (
            <p className="contrast-warning" role="alert">
              {t('lowContrast')}
            </p>
          )}
        </div>
      )}
      <h2>{t('language')}</h2>
      <LanguageList lang={lang} />
      <h2>{t('fontSize')}</h2>
      <div className="font-size" role="group" aria-label={t('fontSize')}>
        <button type="button" aria-label="A−" onClick={() => setSettings({ fontSize: smallerFontSize(settings.fontSize) })}>
          A−
        </button>
        <span className="font-size-value">{formatCount(lang, settings.fontSize)}</span>
        <button type="button" aria-label="A+" onClick={() => setSettings({ fontSize: largerFontSize(settings.fontSize) })}>
          A+
        </button>
      </div>
    </section>
  );
}
