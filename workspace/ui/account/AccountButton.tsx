// The account button of the library and of the title bar: a struck-through cloud
// when neither an account nor Drive is connected, a cloud when one is, spinning
// while a server or Drive pass runs; the sync's status is in its description.
import { Cloud, CloudOff, RefreshCw } from 'lucide-react';
import { translate } from '../../i18n/translate';
import { useWorkspace } from '../useWorkspace';
import { openAccountDialog } from './accountDialogState';
import { syncStatusKey } from './syncStatusText';
import { useDriveStatus } from './useDriveStatus';

export function AccountButton({ lang, className, size }: { lang: string; className: string; size: number }) {
  const signedIn = useWorkspace((s) => s.account !== null);
  const status = useWorkspace((s) => s.sync.status);
  const drive = useDriveStatus().status;
  const connected = signedIn || drive !== 'off';
  const spinning = (signedIn && status === 'syncing') || drive === 'syncing';
  const label = translate(lang, 'account');
  let sign = <CloudOff size={size} aria-hidden />;
  if (connected) sign = spinning ? <RefreshCw size={size} className="spinning" aria-hidden /> : <Cloud size={size} aria-hidden />;
  const trouble = signedIn && (status === 'error' || status === 'offline');
  return (
    <button
      type="button"
      className={`${className} account-button`}
      title={label}
      aria-label={label}
      aria-description={signedIn ? translate(lang, syncStatusKey(status)) : undefined}
      data-signed-in={signedIn}
      data-connected={connected}
      data-spinning={spinning}
      data-sync-status={status}
      onClick={openAccountDialog}
    >
      {sign}
      {trouble && <span className={`sync-dot ${status}`} aria-hidden />}
    </button>
  );
}
