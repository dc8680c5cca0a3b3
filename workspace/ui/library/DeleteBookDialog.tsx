// Asks once before a book leaves the trash for good, naming it; the focus starts
// on "Cancel", so Enter pressed by habit deletes nothing.
import '../../../web/styles/dialogs.css';
import { useId, useRef } from 'react';
import { translate } from '../../i18n/translate';
import { Modal } from '../common/Modal';

export function DeleteBookDialog({ lang, title, onConfirm, onClose }: { lang: string; title: string; onConfirm(): void; onClose(): void }) {
  const cancel = useRef<HTMLButtonElement>(null);
  const textId = useId();
  return (
    <Modal label={title} className="ask-dialog" onClose={onClose} initialFocus={cancel}>
      <h2 className="ask-title" dir="auto">{title}</h2>
      <p id={textId}>{translate(lang, 'deleteBookAsk')}</p>
      <div className="ask-buttons">
        <button type="button" ref={cancel} onClick={onClose}>
          {translate(lang, 'cancel')}
        </button>
        <button
          type="button"
          className="danger-button"
          aria-describedby={textId}
          onClick={() => {
            onClose();
            onConfirm();
          }}
        >
          {translate(lang, 'yesDelete')}
        </button>
      </div>
    </Modal>
  );
}
