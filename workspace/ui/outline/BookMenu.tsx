// The sidebar's book picker: the other books, and a new one. Mounted only while
// open, so the sidebar itself does not follow every change of every book.
import { Plus } from 'lucide-react';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../../i18n/translate';
import { useWorkspace } from '../useWorkspace';

export function BookMenu({ lang, current, onClose, onNew }: { lang: string; current: string; onClose(): void; onNew(): void }) {
  const books = useWorkspace((s) => s.books).filter((b) => b.trashed === undefined);
  return (
    <ul className="book-menu">
      {books.map((b) => (
        <li key={b.id}>
          <button
            type="button"
            aria-current={b.id === current ? 'true' : undefined}
            onClick={() => {
              onClose();
              workspaceStore.getState().openBook(b.id);
            }}
          >
            <span dir="auto">{b.title || translate(lang, 'untitledBook')}</span>
          </button>
        </li>
      ))}
      <li>
        <button type="button" onClick={onNew}>
          <Plus size={14} aria-hidden /> {translate(lang, 'newBook')}
        </button>
      </li>
    </ul>
  );
}
