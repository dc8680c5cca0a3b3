// "Books on this device": the guest's books, each ticked to come along into the
// account or left behind; the guest's library stays as it is either way.
import { useState } from 'react';
import { useStore } from 'zustand';
import { bookWords } from '../../model/wordCounts';
import { screenTexts, translate } from '../../i18n/translate';
import { countText } from '../i18n/plurals';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';
import { Modal } from '../common/Modal';
import { addGuestBooks, closeGuestOffer, guestOffer } from './guestOffer';

export function GuestBooksDialog({ lang }: { lang: string }) {
  const texts = screenTexts(lang, twoDevicesTexts);
  const books = useStore(guestOffer, (s) => s.books);
  const [chosen, setChosen] = useState(() => new Set(books.map((b) => b.id)));
  const [busy, setBusy] = useState(false);
  const toggle = (id: string) =>
    setChosen((now) => {
      const next = new Set(now);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  const add = async () => {
    setBusy(true);
    try {
      await addGuestBooks(books.filter((b) => chosen.has(b.id)));
    } finally {
      setBusy(false);
      closeGuestOffer();
    }
  };
  return (
    <Modal label={texts.guestTitle} className="guest-books-dialog" onClose={closeGuestOffer}>
      <header className="modal-head">
        <h2>{texts.guestTitle}</h2>
      </header>
      <p className="modal-sub">{texts.guestIntro}</p>
      <ul className="guest-books">
        {books.map((book) => (
          <li key={book.id}>
            <label className="check-row">
              <input type="checkbox" checked={chosen.has(book.id)} onChange={() => toggle(book.id)} />
              <span className="guest-book">
                <strong dir="auto">{book.title || translate(lang, 'untitledBook')}</strong>
                {book.author && <span dir="auto">{book.author}</span>}
                <small>{countText(lang, 'words', bookWords(book))}</small>
              </span>
            </label>
          </li>
        ))}
      </ul>
      <div className="modal-actions">
        <button type="button" onClick={closeGuestOffer}>
          {texts.notNow}
        </button>
        <button type="button" className="primary" disabled={busy || chosen.size === 0} onClick={() => void add()}>
          {texts.addToAccount}
        </button>
      </div>
    </Modal>
  );
}
