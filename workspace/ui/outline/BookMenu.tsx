// The sidebar's book picker: the other books, and a new one. Mounted only while
// open, so the sidebar itself does not follow every change of every book.
import { useEffect, useRef } from 'react';
import { Plus } from 'lucide-react';
import { useReturnFocus } from '../common/useReturnFocus';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../../i18n/translate';
import { useWorkspace } from '../useWorkspace';

export function BookMenu({ lang, current, onClose, onNew, opener }: { lang: string; current: string; onClose(): void; onNew(): void; opener(): HTMLElement | null | undefined }) {
  const books = useWorkspace((s) => s.books).filter((b) => b.trashed === undefined);
  const list = useRef<HTMLUListElement>(null);
  useReturnFocus(opener);
  useEffect(() => list.current?.querySelector<HTMLElement>('[aria-current="true"], button')?.focus(), []);
  return (
    <ul className="book-menu" ref={list} onKeyDown={(event) => event.key === 'Escape' && onClose()}>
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
