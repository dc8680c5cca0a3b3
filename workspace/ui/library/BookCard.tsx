// One book on the shelf: its cover, title, author, last sentence and counts.
import { memo } from 'react';
import { countText } from '../i18n/plurals';
import { Pencil } from 'lucide-react';
import { bookWords } from '../../model/wordCounts';
import type { ShelfBook } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { libraryTexts } from '../i18n/screens/library';
import { screenTexts, translate } from '../../i18n/translate';
import { BookSyncBadge } from './BookSyncBadge';
import { bookExcerpt, chapterCount } from '../../model/excerpt';
import { GenreSign } from '../common/pictures';
import { useMediaUrl } from '../common/useMediaUrl';
import { trashBookUndoably } from '../common/undoSteps';
import { useTextsRedraw } from '../useWorkspace';

/** Drawn again only when its book (or the language) changed: a sync pass replaces one book at a time. */
export const BookCard = memo(function BookCard({ lang, book, onDetails }: { lang: string; book: ShelfBook; onDetails(id: string): void }) {
  useTextsRedraw();
  const texts = screenTexts(lang, libraryTexts);
  const title = book.title || translate(lang, 'untitledBook');
  const excerpt = bookExcerpt(book);
  const coverUrl = useMediaUrl(book.cover);
  const counts = chapterCount(book);
  const { openBook } = workspaceStore.getState();
  return (
    <article className="book-card" data-book={book.id}>
      <button
        type="button"
        className={`book-cover${coverUrl ? ' has-image' : ''}`}
        // The "continue" button below serves the keyboard and assistive technology; the cover is for the pointer.
        tabIndex={-1}
        aria-hidden="true"
        style={coverUrl ? { backgroundImage: `url("${coverUrl}")` } : undefined}
        onClick={() => openBook(book.id)}
      >
        {!coverUrl && (
          <span className="cover-sign">
            <GenreSign genre={book.genre} />
          </span>
        )}
        <span className="cover-title" dir="auto">{title}</span>
        {book.author && <span className="cover-author" dir="auto">{book.author}</span>}
      </button>
      <div className="book-body">
        <h3 className="book-title" dir="auto">{title}</h3>
        {book.author && <p className="book-author" dir="auto">{book.author}</p>}
        {excerpt && <p className="book-excerpt" dir="auto">“{excerpt}”</p>}
        <button type="button" className="continue-link" onClick={() => openBook(book.id)}>
          {texts.continue} <span className="flip-rtl" aria-hidden>→</span>
        </button>
        <BookSyncBadge lang={lang} book={book} />
        <div className="book-meta">
          <span className="book-counts">
            {countText(lang, 'words', bookWords(book))} · {countText(lang, 'chapters', counts.chapters)}
            {counts.scenes > 0 && ` · ${countText(lang, 'scenes', counts.scenes)}`}
          </span>
          <button type="button" className="icon-button" title={translate(lang, 'editBook')} aria-label={translate(lang, 'editBook')} onClick={() => onDetails(book.id)}>
            <Pencil size={15} aria-hidden />
          </button>
          <button type="button" className="link-button danger" onClick={() => trashBookUndoably(book, lang)}>
            {translate(lang, 'del')}
          </button>
        </div>
      </div>
    </article>
  );
});
