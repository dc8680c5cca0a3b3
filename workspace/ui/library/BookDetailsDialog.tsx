// The book details form: cover (changed at once), title, author, contact lines,
// writing language and type.
import { ImagePlus, X } from 'lucide-react';
import { useId, useRef, useState, type FormEvent } from 'react';
import { workspaceStore } from '../../model/workspace';
import { MAX_CONTACT, type ShelfBook } from '../../model/types';
import { BOOK_LANGUAGES, bookLanguage, bookLanguageLabel } from '../../i18n/languages';
import { translate } from '../../i18n/translate';
import { useWorkspace } from '../useWorkspace';
import { Modal } from '../common/Modal';
import { useMediaUrl } from '../common/useMediaUrl';
import { useDriveStatus } from '../account/useDriveStatus';

const MAX_FIELD = 120;
const COVER_TYPES = 'image/jpeg,image/png,image/webp';
const GENRES = [
  ['roman', 'genreRoman'],
  ['novella', 'genreNovella'],
  ['hikaye', 'genreHikaye'],
  ['diger', 'genreDiger'],
] as const;

export function BookDetailsDialog({ lang, bookId, onClose }: { lang: string; bookId: string; onClose(): void }) {
  const book = useWorkspace((s) => s.books.find((b) => b.id === bookId));
  if (!book) return null;
  return <DetailsForm lang={lang} book={book} onClose={onClose} />;
}

function CoverRow({ lang, book }: { lang: string; book: ShelfBook }) {
  const url = useMediaUrl(book.cover);
  const chooser = useRef<HTMLInputElement>(null);
  const { setCover, removeCover } = workspaceStore.getState();
  // Drive's copy of the cover is promised only while Drive is connected.
  const driveOn = useDriveStatus().status !== 'off';
  return (
    <div className="cover-row">
      <div className="cover-thumb">{url ? <img src={url} alt="" /> : <ImagePlus size={26} strokeWidth={1.5} aria-hidden />}</div>
      <div className="cover-controls">
        <h3>{translate(lang, 'coverTitle')}</h3>
        <div className="cover-buttons">
          <button type="button" onClick={() => chooser.current?.click()}>
            {translate(lang, book.cover ? 'replaceFile' : 'uploadCover')}
          </button>
          {book.cover && (
            <button type="button" onClick={() => removeCover(book.id)}>
              {translate(lang, 'removeFile')}
            </button>
          )}
        </div>
        {driveOn && <p className="hint">{translate(lang, 'coverHint')}</p>}
        <input
          ref={chooser}
          type="file"
          accept={COVER_TYPES}
          hidden
          data-testid="cover-input"
          onChange={(event) => {
            const file = event.target.files?.[0];
            // Cleared at once, so choosing the same file again still reports a change.
            event.target.value = '';
            if (file) void setCover(book.id, file).catch(() => undefined);
          }}
        />
      </div>
    </div>
  );
}

function DetailsForm({ lang, book, onClose }: { lang: string; book: ShelfBook; onClose(): void }) {
  const [title, setTitle] = useState(book.title);
  const [author, setAuthor] = useState(book.author);
  const [contact, setContact] = useState(book.contact ?? '');
  const [writing, setWriting] = useState(bookLanguage(book, lang));
  const [genre, setGenre] = useState(book.genre ?? 'roman');
  const titleField = useRef<HTMLInputElement>(null);
  const fieldId = useId();

  const submit = (event: FormEvent) => {
    event.preventDefault();
    workspaceStore.getState().updateBook(book.id, {
      title: title.trim() || translate(lang, 'untitledBook'),
      author: author.trim(),
      contact: contact.replace(/\r/g, '').replace(/[^\S\n]+$/gm, '').trim(),
      genre,
      lang: writing,
    });
    onClose();
  };

  return (
    <Modal label={translate(lang, 'editBook')} className="details-dialog" onClose={onClose} initialFocus={titleField}>
      <form onSubmit={submit}>
        <header className="modal-head">
          <h2>{translate(lang, 'editBook')}</h2>
          <button type="button" className="icon-button" aria-label={translate(lang, 'close')} title={translate(lang, 'close')} onClick={onClose}>
            <X size={18} aria-hidden />
          </button>
        </header>
        <CoverRow lang={lang} book={book} />
        <label className="field">
          <span>{translate(lang, 'title')}</span>
          <input ref={titleField} value={title} maxLength={MAX_FIELD} onChange={(e) => setTitle(e.target.value)} />
        </label>
        <label className="field">
          <span>{translate(lang, 'author')}</span>
          <input value={author} maxLength={MAX_FIELD} onChange={(e) => setAuthor(e.target.value)} />
        </label>
        <label className="field">
          <span id={`${fieldId}-contact`}>{translate(lang, 'contactLines')}</span>
          {/* Named by its label alone; the hint describes it. */}
          <textarea
            value={contact}
            rows={3}
            dir="auto"
            maxLength={MAX_CONTACT}
            aria-labelledby={`${fieldId}-contact`}
            aria-describedby={`${fieldId}-contact-hint`}
            onChange={(e) => setContact(e.target.value)}
          />
          <small className="hint" id={`${fieldId}-contact-hint`}>
            {translate(lang, 'contactHint')}
          </small>
        </label>
        <label className="field">
          <span>{translate(lang, 'writingLang')}</span>
          <select value={writing} onChange={(e) => setWriting(e.target.value)}>
            {BOOK_LANGUAGES.map((l) => (
              <option key={l.code} value={l.code}>
                {bookLanguageLabel(l.code, lang)}
              </option>
            ))}
          </select>
          <small className="hint">{translate(lang, 'langHint')}</small>
        </label>
        <label className="field">
          <span>{translate(lang, 'genre')}</span>
          <select value={genre} onChange={(e) => setGenre(e.target.value)}>
            {GENRES.map(([id, key]) => (
              <option key={id} value={id}>
                {translate(lang, key)}
              </option>
            ))}
          </select>
          <small className="hint">{translate(lang, 'genreHint')}</small>
        </label>
        <div className="modal-actions">
          <button type="submit" className="primary">
            {translate(lang, 'save')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
