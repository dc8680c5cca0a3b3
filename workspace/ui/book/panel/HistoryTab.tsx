// Versions of the open item, newest first and a page at a time, each with its restore button.
import { useEffect, useRef, useState } from 'react';
import { countText } from '../../i18n/plurals';
import type { BookItem, ItemVersion } from '../../../model/types';
import { wordCount } from '../../../model/helpers';
import { readVersions, workspaceStore } from '../../../model/workspace';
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

interface Shown {
  /** The item and history the pages were read for. */
  item: string;
  history: BookItem['history'];
  versions: ItemVersion[];
  more: boolean;
}

/** The item's versions a page at a time, read again whenever the item takes a new one. */
function useVersionPages(bookId: string, item: BookItem) {
  const [shown, setShown] = useState<Shown | null>(null);
  const latest = useRef(item);
  latest.current = item;
  useEffect(() => {
    let live = true;
    readVersions(bookId, item).then(
      (page) => live && setShown({ item: item.id, history: item.history, ...page }),
      () => live && setShown({ item: item.id, history: item.history, versions: [], more: false }),
    );
    return () => {
      live = false;
    };
    // The history record changes whenever a version is taken; the body alone does not matter here.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [bookId, item.id, item.history]);
  const current = shown && shown.item === item.id && shown.history === item.history ? shown : null;
  const showMore = () => {
    if (!current) return;
    const before = current.versions[current.versions.length - 1]?.key;
    void readVersions(bookId, latest.current, { before }).then((page) =>
      setShown((now) => (now === current ? { ...now, versions: [...now.versions, ...page.versions], more: page.more } : now)),
    );
  };
  return { shown: current, showMore };
}

export function HistoryTab({ lang, bookId, item }: { lang: string; bookId: string; item: BookItem }) {
  const t = (key: Parameters<typeof translate>[1]) => translate(lang, key);
  const store = () => workspaceStore.getState();
  const texts = screenTexts(lang, twoDevicesTexts);
  const labels = texts.versions;
  const { shown, showMore } = useVersionPages(bookId, item);
  const versions = shown?.versions ?? [];
  return (
    <section className="panel-tab history-tab" aria-busy={shown === null}>
      <h2>{t('history')}</h2>
      <button type="button" className="primary" onClick={() => store().snapshot(item.id, 'manual')}>
        {t('snapshot')}
      </button>
      {shown === null ? null : versions.length === 0 ? (
        <p className="hint">{t('noVersions')}</p>
      ) : (
        <ul className="version-list">
          {versions.map((version) => (
            <li key={version.key} className="version-card">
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
      {shown?.more && (
        <button type="button" className="version-more" onClick={showMore}>
          {texts.olderVersions}
        </button>
      )}
    </section>
  );
}
