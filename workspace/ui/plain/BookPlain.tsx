// A plain book view: the outline on the side and the open chapter's text.
import { displayTitle, liveItems } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../i18n/translate';
import { useWorkspace } from '../useWorkspace';
import { Pickers } from './Pickers';
import { SaveStatus } from './SaveStatus';

function fallbackKey(item: BookItem) {
  if (item.kind === 'part') return 'newPart' as const;
  return item.level === 2 ? ('untitledScene' as const) : ('untitled' as const);
}

export function BookPlain({ lang, book, item }: { lang: string; book: Book; item: BookItem }) {
  const remoteTick = useWorkspace((s) => s.remoteTick);
  const { openBook, setActive, addItem, setBody } = workspaceStore.getState();
  return (
    <main className="plain-book-view">
      <nav className="plain-outline">
        <button type="button" className="back" onClick={() => openBook(null)}>
          {translate(lang, 'back')}
        </button>
        <Pickers />
        <h2>{book.title}</h2>
        <ul>
          {liveItems(book).map((entry) => (
            <li key={entry.id}>
              <button
                type="button"
                aria-current={entry.id === item.id ? 'true' : undefined}
                disabled={entry.kind === 'part'}
                onClick={() => setActive(entry.id)}
              >
                {displayTitle(entry, translate(lang, fallbackKey(entry)))}
              </button>
            </li>
          ))}
        </ul>
        <button type="button" onClick={() => addItem('chapter')}>
          {translate(lang, 'addChapter')}
        </button>
        <SaveStatus lang={lang} />
      </nav>
      <div className="editor-host">
        {/* The text area owns its text while it lives; it is rebuilt for another item or a remote change. */}
        <textarea
          key={`${item.id}:${remoteTick}`}
          className="plain-editor"
          defaultValue={item.body}
          spellCheck
          onChange={(event) => setBody(item.id, event.target.value)}
        />
      </div>
    </main>
  );
}
