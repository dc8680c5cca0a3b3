// Signing out: what waits is sent first, with its progress; when it cannot all go
// up, the writer sees what stays behind and chooses. Nothing is lost either way:
// unsent changes stay in the account's library on this device.
import { useState } from 'react';
import { account as accountClient, serverSync } from '../../cloud/accountSync';
import { waitingCount } from '../../cloud/serverSync/bookSyncState';
import { sendBeforeSignOut, type Unsent } from '../../cloud/serverSync/sendBeforeSignOut';
import { workspaceStore } from '../../model/workspace';
import { screenTexts, translate } from '../../i18n/translate';
import { formatCount } from '../common/formats';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';
import { useWorkspace } from '../useWorkspace';
import { closeAccountDialog } from './accountDialogState';

type Phase = { kind: 'ready' } | { kind: 'sending'; total: number } | { kind: 'unsent'; unsent: Unsent };

export function SignOutFlow({ lang, onFailure }: { lang: string; onFailure(text: string): void }) {
  const texts = screenTexts(lang, twoDevicesTexts);
  const [phase, setPhase] = useState<Phase>({ kind: 'ready' });
  const left = useWorkspace((s) => waitingCount(s));

  const leave = () =>
    accountClient.signOut().then(closeAccountDialog, () => {
      // The service was not reached: the session still stands, and the writer is told.
      setPhase({ kind: 'ready' });
      onFailure(translate(lang, 'failed'));
    });

  const start = async () => {
    onFailure('');
    setPhase({ kind: 'sending', total: Math.max(1, waitingCount(workspaceStore.getState())) });
    const unsent = await sendBeforeSignOut(workspaceStore, serverSync, () => navigator.onLine);
    if (!workspaceStore.getState().account) return closeAccountDialog();
    if (unsent) return setPhase({ kind: 'unsent', unsent });
    await leave();
  };

  if (phase.kind === 'ready')
    return (
      <button type="button" onClick={() => void start()}>
        {translate(lang, 'signOut')}
      </button>
    );
  if (phase.kind === 'sending')
    return (
      <div className="sign-out-flow" role="status">
        <span>{texts.sending}</span>
        <progress max={phase.total} value={Math.max(0, phase.total - left)} />
      </div>
    );
  return (
    <div className="sign-out-flow" role="alert">
      <strong>{texts.unsentTitle}</strong>
      <ul className="unsent-list">
        {phase.unsent.books.map((b) => (
          <li key={b.id} dir="auto">
            {b.title || translate(lang, 'untitledBook')} ({formatCount(lang, b.count)})
          </li>
        ))}
        {phase.unsent.deletions > 0 && (
          <li>
            {translate(lang, 'del')} ({formatCount(lang, phase.unsent.deletions)})
          </li>
        )}
      </ul>
      <p>{texts.unsentText}</p>
      <button type="button" className="primary" onClick={() => setPhase({ kind: 'ready' })}>
        {texts.staySignedIn}
      </button>
      <button type="button" onClick={() => void start()}>
        {texts.tryAgain}
      </button>
      <button type="button" onClick={() => void leave()}>
        {texts.signOutAnyway}
      </button>
    </div>
  );
}
