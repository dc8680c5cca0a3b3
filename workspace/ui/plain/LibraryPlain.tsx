// A plain library: the books with their word counts and a "New" button.
import { bookWords } from '../../model/helpers';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../i18n/translate';
import { useWorkspace } from '../useWorkspace';
import { Pickers } from './Pickers';
import { SaveStatus } from './SaveStatus';

export function LibraryPlain({ lang }: { lang: string }) {
  const books = useWorkspace((s) => s.books);
  const live = books.filter((b) => b.trashed === undefined);
  const { addBook, openBook } = workspaceStore.getState();
  return (
    <main className="plain-library">
      <header className="plain-header">
        <h1>{translate(lang, 'library')}</h1>
        <SaveStatus lang={lang} />
        <Pickers />
        <button type="button" className="new-book" onClick={() => addBook()}>
          {translate(lang, 'newBook')}
        </button>
      </header>
      <ul className="plain-books">
        {live.map((book) => (
          <li key={book.id}>
            <button type="button" className="plain-book" onClick={() => openBook(book.id)}>
              <strong>{book.title || translate(lang, 'untitledBook')}</strong>
              <span>
                {bookWords(book)} {translate(lang, 'words')}
              </span>
            </button>
          </li>
        ))}
      </ul>
    </main>
  );
}
