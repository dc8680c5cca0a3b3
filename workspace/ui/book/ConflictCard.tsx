// The card that settles a book-details or order conflict found by the server sync.
import { replaceLoadedBook } from '../../model/records';
import type { Book } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { conflictCardTexts } from '../i18n/screens/conflictCard';
import { screenTexts } from '../../i18n/translate';
import { ConflictValues } from './ConflictValues';
import { applyMine, keepTheirs } from './resolveConflict';

export function ConflictCard({ lang, book }: { lang: string; book: Book }) {
  const texts = screenTexts(lang, conflictCardTexts);
  const settle = (resolve: (book: Book) => Book) =>
    workspaceStore.patch((s) => ({ books: replaceLoadedBook(s.books, book.id, resolve) }));
  return (
    <div className="conflict-card" role="alert">
      <p>{texts.text}</p>
      <ConflictValues lang={lang} book={book} />
      <button type="button" className="primary" onClick={() => settle(applyMine)}>
        {texts.mine}
      </button>
      <button type="button" onClick={() => settle(keepTheirs)}>
        {texts.theirs}
      </button>
    </div>
  );
}
