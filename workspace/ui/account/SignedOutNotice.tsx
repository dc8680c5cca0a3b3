// Above the guest's library after the service signed this device out: why,
// and that these books are the device's own, not the account's.
import { useStore } from 'zustand';
import { clearSignedOutNotice, signedOutNotice } from '../../cloud/account/signedOutNotice';
import { screenTexts } from '../../i18n/translate';
import { deviceTexts } from '../i18n/screens/devices';
import { useWorkspace } from '../useWorkspace';
import { openAccountDialog } from './accountDialogState';

export function SignedOutNotice({ lang }: { lang: string }) {
  const reason = useStore(signedOutNotice, (s) => s.reason);
  const signedIn = useWorkspace((s) => s.account !== null);
  if (!reason || signedIn) return null;
  const d = screenTexts(lang, deviceTexts);
  const text = reason === 'recovery' ? d.endedRecovery : reason === 'signed-out' ? d.endedElsewhere : d.endedUnknown;
  return (
    <div className="signed-out-notice" role="status" data-reason={reason}>
      <p>{text}</p>
      <div className="notice-actions">
        <button type="button" className="primary" onClick={openAccountDialog}>
          {d.signInAgain}
        </button>
        <button type="button" onClick={clearSignedOutNotice}>
          {d.dismiss}
        </button>
      </div>
    </div>
  );
}
