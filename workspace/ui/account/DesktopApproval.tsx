// The approval the web edition shows when the desktop program sent the writer
// here to sign it in: the signed-in writer approves, and the browser goes back
// to the desktop's loopback listener with a one-time code.
import { useEffect, useState } from 'react';
import type { Account } from '../../model/types';
import { accountOf } from '../../cloud/account/accountClient';
import { api } from '../../cloud/accountSync';
import { desktopCode, loopbackAddress, parseDesktopRequest, shownCode, type DesktopRequest } from '../../cloud/account/desktopRequest';
import { screenTexts, translate } from '../../i18n/translate';
import { Modal } from '../common/Modal';
import { desktopApprovalTexts } from '../i18n/screens/desktopApproval';
import { useWorkspace } from '../useWorkspace';
import { openAccountDialog } from './accountDialogState';

/** Drops the request from the address without a new history entry. */
function clearAddress(): void {
  history.replaceState(history.state, '', location.pathname);
}

// Read once, when the page first shows the dialog.
let pending: DesktopRequest | null | undefined;
function request(): DesktopRequest | null {
  if (pending === undefined) pending = typeof location === 'undefined' ? null : parseDesktopRequest(location.search);
  return pending;
}

export function DesktopApproval({ lang }: { lang: string }) {
  const texts = screenTexts(lang, desktopApprovalTexts);
  const stored = useWorkspace((s) => s.account);
  const [stage, setStage] = useState<'ask' | 'failed' | 'done' | 'gone'>('ask');
  const [busy, setBusy] = useState(false);
  /** The writer saw the same code in the desktop window; nothing is sent before. */
  const [matches, setMatches] = useState(false);
  // Asked of the service directly: in a tab that waits for the library, the store never learns the account.
  const [fromService, setFromService] = useState<Account | null>(null);
  const asked = request();
  useEffect(() => {
    if (!asked || stored) return;
    let live = true;
    api.request('/me').then(
      (answer) => live && setFromService(accountOf(answer.data)),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [stored?.id]);
  const account = stored ?? fromService;
  if (!asked || stage === 'gone') return null;

  const cancel = () => {
    clearAddress();
    pending = null;
    setStage('gone');
  };
  const approve = async () => {
    setBusy(true);
    const code = await desktopCode(api.request, asked);
    setBusy(false);
    if (!code) return setStage('failed');
    setStage('done');
    clearAddress();
    pending = null;
    location.assign(loopbackAddress(asked, code));
  };

  let body;
  if (stage === 'done') body = <p>{texts.done}</p>;
  else if (!account)
    body = (
      <>
        <p>{texts.signInFirst}</p>
        <div className="modal-actions">
          <button type="button" onClick={cancel}>
            {texts.cancel}
          </button>
          <button type="button" className="primary" onClick={openAccountDialog}>
            {translate(lang, 'signIn')}
          </button>
        </div>
      </>
    );
  else
    body = (
      <>
        <p>{texts.ask}</p>
        <p>
          <strong dir="auto">{typeof account.name === 'string' ? account.name : ''}</strong>
        </p>
        <p className="approval-where">{texts.where.replace('{port}', String(asked.port))}</p>
        <p>{texts.compareThere}</p>
        <div className="device-code" dir="ltr" data-testid="confirm-code">
          {shownCode(asked.confirm)}
        </div>
        <label className="check-row">
          <input type="checkbox" checked={matches} onChange={(e) => setMatches(e.target.checked)} />
          {texts.sameCode}
        </label>
        <div className="modal-actions">
          <button type="button" onClick={cancel}>
            {texts.cancel}
          </button>
          <button type="button" className="primary" disabled={busy || !matches} onClick={() => void approve()}>
            {texts.approve}
          </button>
        </div>
        {stage === 'failed' && (
          <p className="account-message" role="alert">
            {translate(lang, 'failed')}
          </p>
        )}
      </>
    );

  return (
    <Modal label={texts.title} className="approval-dialog" onClose={stage === 'done' ? () => setStage('gone') : cancel}>
      <header className="modal-head">
        <h2>{texts.title}</h2>
      </header>
      {body}
    </Modal>
  );
}
