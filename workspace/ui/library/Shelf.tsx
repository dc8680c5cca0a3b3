// The writer's live books, or a welcome line when there are none.
import type { Book } from '../../model/types';
import { libraryTexts } from '../i18n/screens/library';
import { screenTexts } from '../../i18n/translate';
import { BookCard } from './BookCard';

export function Shelf({ lang, books, onDetails }: { lang: string; books: Book[]; onDetails(id: string): void }) {
  const texts = screenTexts(lang, libraryTexts);
  return (
    <section className="shelf" aria-labelledby="shelf-heading">
      <h2 id="shelf-heading" className="section-heading">
        {texts.yours}
      </h2>
      {books.length === 0 ? (
        <p className="shelf-empty">{texts.local}</p>
      ) : (
        <div className="book-grid">
          {books.map((book) => (
            <BookCard key={book.id} lang={lang} book={book} onDetails={() => onDetails(book.id)} />
          ))}
        </div>
      )}
    </section>
  );
}
