// The signed-out dialog's way in through another device: a short code and
// what this device is, then waiting until the other device approves.
import { useEffect, useState } from 'react';
import { account as accountClient, api } from '../../cloud/accountSync';
import {
  DEVICE_POLL_MS,
  pollDesktopDeviceRequest,
  pollDeviceRequest,
  startDesktopDeviceRequest,
  startDeviceRequest,
  type DeviceRequest,
} from '../../cloud/account/devices';
import { shellBridge } from '../../cloud/account/serviceAddress';
import { ServiceRefused } from '../../cloud/account/passkeys';
import { screenTexts, translate } from '../../i18n/translate';
import { deviceTexts } from '../i18n/screens/devices';
import { closeAccountDialog, offerAfterClose } from './accountDialogState';

type Phase = 'starting' | 'waiting' | 'expired' | 'failed' | 'tooMany';

/** The desktop program asks through the shell and keeps the token there; the web edition is let in by a cookie. */
function deviceRequests() {
  const bridge = shellBridge();
  if (!bridge) return { start: () => startDeviceRequest(api.request), poll: (poll: string) => pollDeviceRequest(api.request, poll) };
  return {
    start: () => startDesktopDeviceRequest(bridge),
    poll: (poll: string) => pollDesktopDeviceRequest(bridge, poll, accountClient.useDesktopToken),
  };
}

export function DeviceSignIn({ lang, onBack }: { lang: string; onBack(): void }) {
  const d = screenTexts(lang, deviceTexts);
  const [request, setRequest] = useState<DeviceRequest | null>(null);
  const [phase, setPhase] = useState<Phase>('starting');
  const [round, setRound] = useState(0);

  useEffect(() => {
    let live = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    setPhase('starting');
    const requests = deviceRequests();
    requests.start().then(
      (started) => {
        if (!live) return;
        setRequest(started);
        setPhase('waiting');
        const ask = async () => {
          const outcome = await requests.poll(started.poll);
          if (!live) return;
          if (outcome === 'expired') return setPhase('expired');
          if (outcome === 'waiting') return void (timer = setTimeout(ask, DEVICE_POLL_MS));
          // Signed in: the dialog goes even though the switch to the account has
          // already replaced this view.
          await accountClient.refreshAccount();
          offerAfterClose();
          closeAccountDialog();
        };
        timer = setTimeout(ask, DEVICE_POLL_MS);
      },
      (error) => live && setPhase(error instanceof ServiceRefused && error.status === 429 ? 'tooMany' : 'failed'),
    );
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [round]);

  return (
    <div className="account-home device-sign-in">
      {phase === 'waiting' && request && (
        <>
          <p>{d.showCode}</p>
          <div className="device-code" dir="ltr" data-testid="device-code">
            {request.code}
          </div>
          <p className="device-description">
            {d.thisDeviceIs}: <strong dir="auto">{request.description}</strong>
          </p>
          <p className="device-waiting" role="status">
            {d.waiting}
          </p>
        </>
      )}
      {phase !== 'waiting' && phase !== 'starting' && (
        <p className="account-message" role="alert">
          {phase === 'expired' ? d.expired : translate(lang, phase === 'tooMany' ? 'tooMany' : 'failed')}
        </p>
      )}
      <div className="modal-actions">
        <button type="button" onClick={onBack}>
          ←
        </button>
        {phase !== 'waiting' && phase !== 'starting' && (
          <button type="button" className="primary" onClick={() => setRound((r) => r + 1)}>
            {d.newCode}
          </button>
        )}
      </div>
    </div>
  );
}
