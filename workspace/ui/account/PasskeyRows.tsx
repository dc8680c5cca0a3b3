// The account's passkeys in the signed-in dialog, each with "Remove": asked
// once, naming the passkey, and refused by the service without a recent
// passkey sign-in or when it is the account's last way in.
import { useState } from 'react';
import { api, inDesktop } from '../../cloud/accountSync';
import { removePasskey, type AccountPasskey } from '../../cloud/account/devices';
import { screenTexts, translate } from '../../i18n/translate';
import { deviceTexts } from '../i18n/screens/devices';

interface Props {
  lang: string;
  passkeys: AccountPasskey[];
  when(t: number): string;
  setMessage(text: string, done?: boolean): void;
  onRemoved(): void;
}

export function PasskeyRows({ lang, passkeys, when, setMessage, onRemoved }: Props) {
  const d = screenTexts(lang, deviceTexts);
  const [asking, setAsking] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const nameOf = (p: AccountPasskey) => p.description || d.unnamedPasskey;

  async function remove(p: AccountPasskey) {
    setBusy(true);
    setMessage('');
    try {
      const outcome = await removePasskey(api.request, p.id);
      setAsking(null);
      if (outcome === 'removed') {
        setMessage(d.passkeyRemoved, true);
        onRemoved();
      } else setMessage(outcome === 'signInAgain' ? d.removeSignInAgain : d.removeLastWayIn);
    } catch {
      setMessage(translate(lang, 'failed'));
    } finally {
      setBusy(false);
    }
  }

  return (
    <ul className="device-list">
      {passkeys.map((p) => (
        <li key={p.id} className="device-row passkey-row">
          <span className="device-name" dir="auto">
            {nameOf(p)}
          </span>
          <span className="device-seen">
            {d.added}: {when(p.created)}
          </span>
          {/* The desktop program signs in through the browser and never proves a passkey itself. */}
          {!inDesktop && asking !== p.id && (
            <button type="button" aria-label={`${d.removePasskey}: ${nameOf(p)}`} onClick={() => setAsking(p.id)}>
              {d.removePasskey}
            </button>
          )}
          {asking === p.id && (
            <div className="passkey-ask">
              <p>{d.removeAsk.replace('{name}', nameOf(p)).replace('{date}', when(p.created))}</p>
              <div className="modal-actions">
                <button type="button" onClick={() => setAsking(null)}>
                  {d.cancel}
                </button>
                <button type="button" className="danger-button" disabled={busy} onClick={() => void remove(p)}>
                  {d.removePasskey}
                </button>
              </div>
            </div>
          )}
        </li>
      ))}
    </ul>
  );
}
