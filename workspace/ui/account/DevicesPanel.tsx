// The signed-in dialog's devices: approving a new one by its code, the
// account's signed-in devices with a way to sign each out, its passkeys, and
// a fresh recovery code after a passkey check.
import { useEffect, useState } from 'react';
import { api, inDesktop } from '../../cloud/accountSync';
import { actionFailure } from '../../cloud/account/actionFailure';
import {
  approveDevice,
  freshRecoveryCode,
  listDevices,
  listPasskeys,
  lookUpDevice,
  signDeviceOut,
  type AccountPasskey,
  type CodeOutcome,
  type SignedInDevice,
} from '../../cloud/account/devices';
import { passkeysAvailable } from '../../cloud/account/passkeys';
import { screenTexts, translate } from '../../i18n/translate';
import { deviceTexts } from '../i18n/screens/devices';
import { formatDateTime } from '../common/formats';
import { PasskeyRows } from './PasskeyRows';

/** The lists follow devices that sign in or out and passkeys added while the dialog is open, such as one just approved. */
const LIST_REFRESH_MS = 4000;
/** Long enough for the code with a space or two typed in. */
const MAX_DEVICE_CODE = 20;

const when = (t: number, lang: string) => formatDateTime(lang, t);

interface Props {
  lang: string;
  /** Shows a recovery code that replaced the old one. */
  onFreshCode(code: string): void;
  setMessage(text: string, done?: boolean): void;
}

function ApproveDevice({ lang, setMessage, onApproved }: { lang: string; setMessage(t: string, done?: boolean): void; onApproved(): void }) {
  const d = screenTexts(lang, deviceTexts);
  const [open, setOpen] = useState(false);
  const [code, setCode] = useState('');
  const [asking, setAsking] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  async function run(step: () => Promise<CodeOutcome>, found: (description: string) => void) {
    setBusy(true);
    setMessage('');
    try {
      const outcome = await step();
      if (outcome.kind === 'found') found(outcome.description);
      else {
        setAsking(null);
        setMessage(outcome.kind === 'tooMany' ? translate(lang, 'tooMany') : d.unknownCode);
      }
    } catch {
      setMessage(translate(lang, 'failed'));
    } finally {
      setBusy(false);
    }
  }
  const reset = () => {
    setOpen(false);
    setCode('');
    setAsking(null);
  };

  if (!open)
    return (
      <button type="button" onClick={() => setOpen(true)}>
        {d.approveNew}
      </button>
    );
  if (asking !== null)
    return (
      <div className="approve-device">
        <p>{d.asking}</p>
        <p className="device-asking">
          <strong dir="auto">{asking}</strong> <span dir="ltr">{code.toUpperCase()}</span>
        </p>
        <div className="modal-actions">
          <button type="button" onClick={reset}>
            {d.cancel}
          </button>
          <button
            type="button"
            className="primary"
            disabled={busy}
            onClick={() =>
              void run(
                () => approveDevice(api.request, code),
                () => {
                  reset();
                  setMessage(d.approved, true);
                  onApproved();
                },
              )
            }
          >
            {d.approve}
          </button>
        </div>
      </div>
    );
  return (
    <form
      className="account-form approve-device"
      onSubmit={(e) => {
        e.preventDefault();
        void run(() => lookUpDevice(api.request, code), setAsking);
      }}
    >
      <input
        className="code-field"
        dir="ltr"
        value={code}
        maxLength={MAX_DEVICE_CODE}
        placeholder="XXXX-XXXX"
        aria-label={d.codeField}
        autoComplete="off"
        onChange={(e) => setCode(e.target.value)}
        autoFocus
      />
      <div className="modal-actions">
        <button type="button" onClick={reset}>
          {d.cancel}
        </button>
        <button type="submit" className="primary" disabled={busy || code.replace(/[\s-]/g, '').length < 8}>
          {d.next}
        </button>
      </div>
    </form>
  );
}

export function DevicesPanel({ lang, onFreshCode, setMessage }: Props) {
  const d = screenTexts(lang, deviceTexts);
  const [devices, setDevices] = useState<SignedInDevice[] | null>(null);
  const [passkeys, setPasskeys] = useState<AccountPasskey[] | null>(null);
  const [round, setRound] = useState(0);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let live = true;
    const read = () => {
      void listDevices(api.request).then((list) => live && setDevices(list), () => undefined);
      void listPasskeys(api.request).then((list) => live && setPasskeys(list), () => undefined);
    };
    read();
    const every = setInterval(read, LIST_REFRESH_MS);
    return () => {
      live = false;
      clearInterval(every);
    };
  }, [round]);
  const again = () => setRound((r) => r + 1);

  return (
    <div className="devices-panel">
      <ApproveDevice lang={lang} setMessage={setMessage} onApproved={again} />
      {devices && (
        <section aria-label={d.devices}>
          <h3>{d.devices}</h3>
          <ul className="device-list">
            {devices.map((device) => (
              <li key={device.id} className="device-row">
                <span className="device-name" dir="auto">
                  {device.description}
                  {device.current && <em> · {d.current}</em>}
                </span>
                <span className="device-seen">
                  {d.lastSeen}: {when(device.lastSeen, lang)}
                </span>
                {!device.current && (
                  <button
                    type="button"
                    aria-label={`${d.signOut}: ${device.description}`}
                    onClick={() => void signDeviceOut(api.request, device.id).then(again, () => setMessage(translate(lang, 'failed')))}
                  >
                    {d.signOut}
                  </button>
                )}
              </li>
            ))}
          </ul>
        </section>
      )}
      {passkeys && passkeys.length > 0 && (
        <section aria-label={d.passkeys}>
          <h3>{d.passkeys}</h3>
          <PasskeyRows lang={lang} passkeys={passkeys} when={(t) => when(t, lang)} setMessage={setMessage} onRemoved={again} />
          {!inDesktop && (
            <button
              type="button"
              disabled={busy}
              onClick={() => {
                setBusy(true);
                setMessage('');
                freshRecoveryCode(api.request).then(onFreshCode, (error) => {
                  const key = actionFailure(error, passkeysAvailable());
                  setMessage(key ? translate(lang, key) : '');
                }).finally(() => setBusy(false));
              }}
            >
              {d.freshCode}
            </button>
          )}
        </section>
      )}
    </div>
  );
}
