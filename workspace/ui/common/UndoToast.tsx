// The offer to undo the last trash or delete, over every screen. It is a status
// message, read out when it appears; its button takes the keyboard like any other.
import '../../../web/styles/undo.css';
import { useStore } from 'zustand';
import { translate } from '../../i18n/translate';
import { undoNow, undoOffer } from './undoable';

export function UndoToast({ lang }: { lang: string }) {
  const offer = useStore(undoOffer, (s) => s.offer);
  return (
    <div className="undo-toast-host" role="status" aria-live="polite">
      {offer && (
        <div className="undo-toast" key={offer.serial}>
          <span dir="auto">{offer.text}</span>
          <button type="button" onClick={undoNow}>
            {translate(lang, 'undo')}
          </button>
        </div>
      )}
    </div>
  );
}
