// The account dialog's frame: its title, the close button and, at the bottom of
// its home view, the Google Drive card.
import '../../../web/styles/account.css';
import { X } from 'lucide-react';
import { translate } from '../../i18n/translate';
import { Modal } from '../common/Modal';
import { DriveCard } from './DriveCard';

export function AccountDialog({ lang, onClose }: { lang: string; onClose(): void }) {
  const title = translate(lang, 'account');
  return (
    <Modal label={title} className="account-dialog" onClose={onClose}>
      <div className="modal-head">
        <h2>{title}</h2>
        <button type="button" className="icon-button" aria-label={translate(lang, 'close')} title={translate(lang, 'close')} onClick={onClose}>
          <X size={18} aria-hidden />
        </button>
      </div>
      <DriveCard lang={lang} />
    </Modal>
  );
}
