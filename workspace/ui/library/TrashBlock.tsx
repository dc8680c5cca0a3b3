// A trash list with restore, delete-forever and an emptying that asks first.
import { useId, useState } from 'react';
import { translate } from '../../i18n/translate';
import { formatDayMonth } from '../common/formats';

export interface TrashRow {
  id: string;
  title: string;
  trashed: number;
  /** Why the row is here, when it was not this device's doing. */
  note?: string;
}

export interface TrashBlockProps {
  lang: string;
  rows: TrashRow[];
  onRestore(id: string): void;
  onPurge(id: string): void;
  onEmpty(): void;
}

export function TrashBlock({ lang, rows, onRestore, onPurge, onEmpty }: TrashBlockProps) {
  const [asking, setAsking] = useState(false);
  const headingId = useId();
  if (rows.length === 0) return null;
  return (
    <section className="trash-block" aria-labelledby={headingId}>
      <h2 id={headingId} className="section-heading">
        {translate(lang, 'trash')} ({rows.length})
      </h2>
      <p className="hint">{translate(lang, 'trashNote')}</p>
      <ul className="trash-rows">
        {rows.map((row) => (
          <li key={row.id} className="trash-row">
            <span className="trash-title" dir="auto">{row.title}</span>
            {row.note && <span className="trash-note">{row.note}</span>}
            <time className="trash-date" dateTime={new Date(row.trashed).toISOString()}>
              {formatDayMonth(lang, row.trashed)}
            </time>
            <button type="button" onClick={() => onRestore(row.id)}>
              {translate(lang, 'untrash')}
            </button>
            <button type="button" className="link-button danger" onClick={() => onPurge(row.id)}>
              {translate(lang, 'deleteForever')}
            </button>
          </li>
        ))}
      </ul>
      {asking ? (
        <div className="trash-ask" role="group" aria-label={translate(lang, 'emptyAsk')}>
          <p>{translate(lang, 'emptyAsk')}</p>
          <button
            type="button"
            className="danger-button"
            onClick={() => {
              setAsking(false);
              onEmpty();
            }}
          >
            {translate(lang, 'yesDelete')}
          </button>
          <button type="button" onClick={() => setAsking(false)}>
            {translate(lang, 'cancel')}
          </button>
        </div>
      ) : (
        <button type="button" className="empty-trash" onClick={() => setAsking(true)}>
          {translate(lang, 'emptyTrash')}
        </button>
      )}
    </section>
  );
}
