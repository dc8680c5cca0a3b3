// The writer's live books, or, when there are none, a line about where drafts
// live and the way to a first book.
import { Plus } from 'lucide-react';
import { useEffect } from 'react';
import type { ShelfBook } from '../../model/types';
import { useWorkspace } from '../useWorkspace';
import { libraryTexts } from '../i18n/screens/library';
import { screenTexts } from '../../i18n/translate';
import { BookCard } from './BookCard';
import { markShelfDrawn } from './shelfDrawn';

export function Shelf({ lang, books, onDetails, onNew }: { lang: string; books: ShelfBook[]; onDetails(id: string): void; onNew(): void }) {
  const texts = screenTexts(lang, libraryTexts);
  const signedIn = useWorkspace((s) => s.account !== null);
  useEffect(markShelfDrawn, []);
  return (
    <section className="shelf" aria-labelledby="shelf-heading">
      <h2 id="shelf-heading" className="section-heading">
        {texts.yours}
      </h2>
      {books.length === 0 ? (
        <div className="shelf-empty">
          <p>{signedIn ? texts.synced : texts.local}</p>
          <button type="button" className="primary" onClick={onNew}>
            <Plus size={16} aria-hidden /> {texts.firstBook}
          </button>
        </div>
      ) : (
        <div className="book-grid">
          {books.map((book) => (
            <BookCard key={book.id} lang={lang} book={book} onDetails={onDetails} />
          ))}
        </div>
      )}
    </section>
  );
}
