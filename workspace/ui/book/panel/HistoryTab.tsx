// Versions of the open item, newest first, each with its restore button.
import { countText } from '../../i18n/plurals';
import type { BookItem, ItemVersion } from '../../../model/types';
import { wordCount } from '../../../model/helpers';
import { workspaceStore } from '../../../model/workspace';
import { translate } from '../../../i18n/translate';
import { viewState } from '../../root/viewState';
import { versionPreview } from '../goal';
import { formatDayTime } from '../../common/formats';
import { screenTexts } from '../../../i18n/translate';
import { twoDevicesTexts, type TwoDevicesTexts } from '../../i18n/screens/twoDevices';

type VersionKind = keyof TwoDevicesTexts['versions'];

/** Where a version's text came from, as its label says. */
function versionKind(version: ItemVersion): VersionKind {
  switch (version.label) {
    case undefined:
      return 'typed';
    case 'manual':
      return 'milestone';
    case 'restore':
      return 'restored';
    case 'sync':
      return 'device';
    case 'drive':
      return 'drive';
    case 'conflict':
      return 'conflict';
    default:
      return 'typed';
  }
}

export function HistoryTab({ lang, item }: { lang: string; item: BookItem }) {
  const t = (key: Parameters<typeof translate>[1]) => translate(lang, key);
  const store = () => workspaceStore.getState();
  const labels = screenTexts(lang, twoDevicesTexts).versions;
  return (
    <section className="panel-tab history-tab">
      <h2>{t('history')}</h2>
      <button type="button" className="primary" onClick={() => store().snapshot(item.id, 'manual')}>
        {t('snapshot')}
      </button>
      {item.versions.length === 0 ? (
        <p className="hint">{t('noVersions')}</p>
      ) : (
        <ul className="version-list">
          {item.versions.map((version, index) => (
            <li key={`${version.t}:${index}`} className="version-card">
              <div className="version-head">
                <time dateTime={new Date(version.t).toISOString()}>{formatDayTime(lang, version.t)}</time>
                <span className={`version-label ${versionKind(version)}`}>{labels[versionKind(version)]}</span>
                <span>
                  {countText(lang, 'words', wordCount(version.body))}
                </span>
              </div>
              <p className="version-preview" dir="auto">
                {versionPreview(version.body)}
              </p>
              <button
                type="button"
                onClick={() => {
                  store().restore(item.id, version);
                  viewState.setState((v) => ({ reloadCounter: v.reloadCounter + 1 }));
                }}
              >
                {t('restore')}
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
