// The account dialog: sign-in ways, the account card with the sync's status,
// the recovery code shown once, and the place of the Google Drive card.
import '../../../web/styles/account.css';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { X } from 'lucide-react';
import { useStore } from 'zustand';
import { translate, type TextKey } from '../../i18n/translate';
import { account as accountClient, api, inDesktop, serverSync } from '../../cloud/accountSync';
import { actionFailure } from '../../cloud/account/actionFailure';
import { googleConfigured, renderGoogleButton, signInWithGoogle } from '../../cloud/account/googleSignIn';
import { addPasskey, createAccount, passkeysAvailable, signInWithPasskey } from '../../cloud/account/passkeys';
import { MIN_RECOVERY_INPUT, signInWithRecoveryCode } from '../../cloud/account/recovery';
import { desktopApprovalTexts } from '../i18n/screens/desktopApproval';
import { newConfirmationCode, shownCode as readableCode } from '../../cloud/account/desktopRequest';
import { deviceTexts } from '../i18n/screens/devices';
import { screenTexts } from '../../i18n/translate';
import { Modal } from '../common/Modal';
import { useWorkspace } from '../useWorkspace';
import { accountDialogState, closeAccountDialog, offerAfterClose } from './accountDialogState';
import { formatCount } from '../common/formats';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';
import { waitingCount } from '../../cloud/serverSync/bookSyncState';
import { findGuestBooks, offerGuestBooks, guestOffer } from './guestOffer';
import { GuestBooksDialog } from './GuestBooksDialog';
import { SignOutFlow } from './SignOutFlow';
import { DesktopApproval } from './DesktopApproval';
import { DeviceSignIn } from './DeviceSignIn';
import { DevicesPanel } from './DevicesPanel';
import { DriveCard } from './DriveCard';
import { syncStatusKey, timeOfDay } from './syncStatusText';

type View = 'home' | 'create' | 'recover' | 'code' | 'device';
/** The name field's length, as the service keeps it. */
const MAX_NAME = 60;
/** Longer than any recovery code with spaces or dashes typed in. */
const MAX_CODE_FIELD = 40;

/** The account dialog while it is open; otherwise the desktop approval, which shows itself only when asked for. */
export function AccountLayer({ lang }: { lang: string }) {
  const open = useStore(accountDialogState, (s) => s.open);
  const offering = useStore(guestOffer, (s) => s.open);
  if (open) return <AccountDialog lang={lang} />;
  return offering ? <GuestBooksDialog lang={lang} /> : <DesktopApproval lang={lang} />;
}

function GoogleButton({ lang, onCredential, onFail }: { lang: string; onCredential(c: string): void; onFail(): void }) {
  const host = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (host.current) renderGoogleButton(host.current, lang, onCredential).catch(onFail);
    // Drawn once per showing; Google's button keeps its own state.
  }, []);
  return <div ref={host} className="google-button" />;
}

export function AccountDialog({ lang }: { lang: string }) {
  const t = (key: TextKey) => translate(lang, key);
  const desk = screenTexts(lang, desktopApprovalTexts);
  const dev = screenTexts(lang, deviceTexts);
  const account = useWorkspace((s) => s.account);
  const sync = useWorkspace((s) => s.sync);
  const [view, setView] = useState<View>('home');
  const [name, setName] = useState('');
  const [code, setCode] = useState('');
  const [shownCode, setShownCode] = useState('');
  /** The shown code replaced one the writer may have written down. */
  const [replaced, setReplaced] = useState(false);
  const [saved, setSaved] = useState(false);
  const [copied, setCopied] = useState(false);
  /** The message line; `done` tells of something that went well, not of a failure. */
  const [message, setMessageLine] = useState({ text: '', done: false });
  const setMessage = (text: string, done = false) => setMessageLine({ text, done });
  const [busy, setBusy] = useState(false);
  /** The code the desktop window shows while the browser approval is pending. */
  const [comparing, setComparing] = useState('');
  const [googleLinked, setGoogleLinked] = useState(accountClient.googleLinked());
  const texts = screenTexts(lang, twoDevicesTexts);
  const waiting = useWorkspace((s) => (s.account ? waitingCount(s) : 0));
  const [guestBooks, setGuestBooks] = useState(0);

  // Guest books the account lacks keep their entry here, whether or not the writer took them at sign-in.
  useEffect(() => {
    let live = true;
    if (account) void findGuestBooks().then((books) => live && setGuestBooks(books.length));
    return () => {
      live = false;
    };
  }, [account?.id]);

  // Whether Google is linked is asked again each time the dialog opens or the account changes.
  useEffect(() => {
    if (!account || inDesktop) return;
    let live = true;
    api.request('/me').then(
      (a) => live && setGoogleLinked(a.data.google === true),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [account?.id]);

  const close = () => {
    if (view !== 'code') closeAccountDialog();
  };
  const showCode = (recovery: string, replacesOld = false) => {
    setShownCode(recovery);
    setReplaced(replacesOld);
    setSaved(false);
    setCopied(false);
    setView('code');
  };

  /**
   * Runs one sign-in action with the busy flag set and the message rules for its
   * failure. The desktop's browser sign-in uses no passkey here, so its failure
   * never blames the window's missing passkey support.
   */
  async function act(work: () => Promise<void>, usesPasskeys = true, whenNoPasskey = ''): Promise<void> {
    setBusy(true);
    setMessage('');
    try {
      await work();
    } catch (error) {
      const key = actionFailure(error, !usesPasskeys || passkeysAvailable());
      setMessage(key ? t(key) : whenNoPasskey);
    } finally {
      setBusy(false);
    }
  }

  const onGoogle = (credential: string) => {
    setMessage('');
    void signInWithGoogle(api.request, credential).then(
      async (outcome) => {
        if (outcome.kind === 'elsewhere') return setMessage(t('googleElsewhere'));
        if (outcome.kind === 'failed') return setMessage(t('googleFail'));
        if (outcome.kind === 'code') showCode(outcome.code);
        if (outcome.kind === 'linked') {
          setMessage(t('googleLinked'), true);
          setGoogleLinked(true);
        }
        await accountClient.refreshAccount();
        if (outcome.kind !== 'linked') offerAfterClose();
      },
      () => setMessage(t('googleFail')),
    );
  };
  const google = !inDesktop && googleConfigured() ? <GoogleButton lang={lang} onCredential={onGoogle} onFail={() => setMessage(t('googleFail'))} /> : null;

  let body: ReactNode;
  if (view === 'code') {
    body = (
      <div className="account-code">
        {replaced && <p className="code-replaced">{dev.oldCodeVoid}</p>}
        <p>{t('recoveryText')}</p>
        <div className="recovery-code" dir="ltr" data-testid="recovery-code">
          {shownCode}
        </div>
        <button
          type="button"
          onClick={() => {
            void navigator.clipboard?.writeText(shownCode).then(
              () => setCopied(true),
              () => undefined,
            );
          }}
        >
          {t(copied ? 'copied' : 'copy')}
        </button>
        <label className="check-row">
          <input type="checkbox" checked={saved} onChange={(e) => setSaved(e.target.checked)} />
          {t('recoverySaved')}
        </label>
        <div className="modal-actions">
          <button type="button" className="primary" disabled={!saved} onClick={closeAccountDialog}>
            {t('close')}
          </button>
        </div>
      </div>
    );
  } else if (account) {
    body = (
      <div className="account-home">
        <div className="account-card">
          <strong dir="auto">{typeof account.name === 'string' ? account.name : ''}</strong>
          <span className={`sync-status ${sync.status}`} data-testid="sync-status">
            <span className={`sync-dot ${sync.status}`} aria-hidden />
            {t(syncStatusKey(sync.status))}
          </span>
          {sync.last !== null && (
            <span className="last-sync">
              {t('lastSync')}: {timeOfDay(sync.last, lang)}
            </span>
          )}
          <span className="waiting-count" data-testid="waiting-count">
            {texts.waitingCount}: {formatCount(lang, waiting)}
          </span>
        </div>
        <div className="account-actions">
          <button type="button" disabled={busy} onClick={() => void serverSync.run()}>
            {t('syncNow')}
          </button>
          {!inDesktop && (
            <button type="button" disabled={busy} onClick={() => void act(async () => {
              await addPasskey(api.request);
              setMessage(t('passkeyAdded'), true);
            })}>
              {t('addPasskey')}
            </button>
          )}
          {!googleLinked && google}
          {view === 'home' && <DevicesPanel lang={lang} setMessage={setMessage} onFreshCode={(c) => showCode(c, true)} />}
          {guestBooks > 0 && (
            <button type="button" onClick={() => void offerGuestBooks().then(closeAccountDialog)}>
              {texts.addFromDevice}
            </button>
          )}
          <SignOutFlow lang={lang} onFailure={setMessage} />
        </div>
        {view === 'home' && <DriveCard lang={lang} />}
      </div>
    );
  } else if (view === 'create') {
    body = (
      <form
        className="account-form"
        onSubmit={(e) => {
          e.preventDefault();
          void act(async () => {
            const recovery = await createAccount(api.request, name);
            showCode(recovery);
            await accountClient.refreshAccount();
            offerAfterClose();
          });
        }}
      >
        <input value={name} maxLength={MAX_NAME} placeholder={t('yourName')} aria-label={t('yourName')} onChange={(e) => setName(e.target.value)} autoFocus />
        <div className="modal-actions">
          <button type="button" onClick={() => setView('home')}>
            ←
          </button>
          <button type="submit" className="primary" disabled={busy}>
            {t('createAccount')}
          </button>
        </div>
      </form>
    );
  } else if (view === 'recover') {
    body = (
      <form
        className="account-form"
        onSubmit={(e) => {
          e.preventDefault();
          void act(async () => {
            const outcome = await signInWithRecoveryCode(api.request, code);
            if (outcome.kind === 'tooMany') return setMessage(t('tooMany'));
            if (outcome.kind === 'wrong') return setMessage(t('wrongCode'));
            showCode(outcome.code, true);
            await accountClient.refreshAccount();
            offerAfterClose();
          });
        }}
      >
        <p className="recover-warning">{dev.recoverWarn}</p>
        <input
          className="code-field"
          dir="ltr"
          value={code}
          maxLength={MAX_CODE_FIELD}
          placeholder="XXXXX-XXXXX-XXXXX-XXXXX"
          aria-label={t('recoveryCode')}
          onChange={(e) => setCode(e.target.value)}
          autoFocus
        />
        <div className="modal-actions">
          <button type="button" onClick={() => setView('home')}>
            ←
          </button>
          <button type="submit" className="primary" disabled={busy || code.trim().length < MIN_RECOVERY_INPUT}>
            {t('recoverWith')}
          </button>
        </div>
      </form>
    );
  } else if (view === 'device') {
    body = <DeviceSignIn lang={lang} onBack={() => setView('home')} />;
  } else if (inDesktop) {
    body = (
      <div className="account-home">
        <p>{desk.browser}</p>
        <button
          type="button"
          className="primary"
          disabled={busy}
          onClick={() =>
            void act(async () => {
              const confirm = newConfirmationCode();
              setComparing(confirm);
              setMessage(desk.waiting, true);
              try {
                await accountClient.desktopSignIn(confirm);
                offerAfterClose();
              } finally {
                setComparing('');
                setMessage('');
              }
            }, false)
          }
        >
          {t('browserSignIn')}
        </button>
        {comparing !== '' && (
          <div className="desktop-compare">
            <p>{desk.compareHere}</p>
            <div className="device-code" dir="ltr" data-testid="confirm-code">
              {readableCode(comparing)}
            </div>
          </div>
        )}
        <button type="button" disabled={busy} onClick={() => { setMessage(''); setView('device'); }}>
          {dev.anotherDevice}
        </button>
        <DriveCard lang={lang} />
      </div>
    );
  } else {
    body = (
      <div className="account-home">
        <p>{t('accountIntro')}</p>
        <div className="account-actions">
          {/* A new writer needs an account before anything else: it leads. */}
          <button type="button" className="primary" onClick={() => { setMessage(''); setView('create'); }}>
            {t('createAccount')}
          </button>
          <button
            type="button"
            disabled={busy}
            onClick={() =>
              void act(async () => {
                await signInWithPasskey(api.request);
                await accountClient.refreshAccount();
                offerAfterClose();
                closeAccountDialog();
              }, true, dev.noPasskey)
            }
          >
            {t('signIn')}
          </button>
          <button type="button" onClick={() => { setMessage(''); setView('device'); }}>
            {dev.anotherDevice}
          </button>
          <button type="button" onClick={() => { setMessage(''); setView('recover'); }}>
            {t('recoverWith')}
          </button>
          {google}
        </div>
        <DriveCard lang={lang} />
      </div>
    );
  }

  return (
    <Modal label={t(view === 'code' ? 'recoveryTitle' : 'account')} className="account-dialog" onClose={close}>
      <header className="modal-head">
        <h2>{t(view === 'code' ? 'recoveryTitle' : 'account')}</h2>
        {view !== 'code' && (
          <button type="button" className="icon-button" aria-label={t('close')} title={t('close')} onClick={close}>
            <X size={18} aria-hidden />
          </button>
        )}
      </header>
      {body}
      {message.text !== '' && (
        <p className={message.done ? 'account-message done' : 'account-message'} role="alert">
          {message.text}
        </p>
      )}
    </Modal>
  );
}
