// The Google Drive card of the account dialog: the connection's status, and
// connect, reconnect, sync-now and disconnect.
import { HardDrive, RefreshCw } from 'lucide-react';
import { useState } from 'react';
import { GOOGLE_WEB_CLIENT_ID } from '../../cloud/drive/driveConfig';
import { driveMirror } from '../../cloud/drive/startDriveMirror';
import type { DriveState } from '../../cloud/drive/driveStatus';
import { translate, type TextKey } from '../../i18n/translate';
import { formatTime } from '../common/formats';
import { useDriveStatus } from './useDriveStatus';

const STATUS_TEXT: Partial<Record<DriveState, TextKey>> = {
  off: 'driveOff',
  'needs-auth': 'driveNeedsAuth',
  syncing: 'syncing',
  error: 'syncError',
  offline: 'syncOffline',
};


/** The desktop program asks Google itself; the web edition needs a client id built in. */
const driveConfigured = () => GOOGLE_WEB_CLIENT_ID !== '' || 'shellBridge' in globalThis;

export function DriveCard({ lang, configured = driveConfigured() }: { lang: string; configured?: boolean }) {
  const t = (key: TextKey) => translate(lang, key);
  const { status, email, last } = useDriveStatus();
  const [connecting, setConnecting] = useState(false);
  const [failed, setFailed] = useState(false);

  const connect = () => {
    setFailed(false);
    setConnecting(true);
    driveMirror.connect().then(
      () => setConnecting(false),
      () => {
        setConnecting(false);
        setFailed(true);
      },
    );
  };

  return (
    <section className="drive-card" aria-label={t('driveTitle')} data-drive-status={status}>
      <div className="drive-head">
        <HardDrive size={18} aria-hidden />
        <h3>{t('driveTitle')}</h3>
        <span className="drive-state">
          <span className={`status-dot status-${status === 'needs-auth' ? 'error' : status}`} aria-hidden />
          {t(STATUS_TEXT[status] ?? 'syncIdle')}
        </span>
      </div>
      {status === 'off' && !configured ? (
        <p className="drive-text">{t('driveUnavailable')}</p>
      ) : status === 'off' ? (
        <>
          <p className="drive-text">{t('driveIntro')}</p>
          <button type="button" className="primary" disabled={connecting} onClick={connect}>
            {t('driveConnect')}
          </button>
        </>
      ) : (
        <>
          {email && <p className="drive-email">{email}</p>}
          {last !== null && (
            <p className="drive-last">
              {t('lastSync')}: <time dateTime={new Date(last).toISOString()}>{formatTime(lang, last)}</time>
            </p>
          )}
          <div className="drive-actions">
            {status === 'needs-auth' ? (
              <button type="button" className="primary" disabled={connecting} onClick={connect}>
                {t('driveReconnect')}
              </button>
            ) : (
              <button type="button" onClick={() => void driveMirror.scheduler.run()}>
                <RefreshCw size={15} aria-hidden /> {t('driveSyncNow')}
              </button>
            )}
            <button type="button" onClick={() => driveMirror.disconnect()}>
              {t('driveDisconnect')}
            </button>
          </div>
          <p className="drive-text">{t('driveKept')}</p>
        </>
      )}
      {failed && (
        <p className="drive-fail" role="alert">
          {t('driveFail')}
        </p>
      )}
    </section>
  );
}
