// A plain book view: the outline on the side and the open chapter's text.
import { displayTitle, liveItems } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../i18n/translate';
import { useStore } from 'zustand';
import { EditorHost } from '../../editor/EditorHost';
import { bookLanguage } from '../i18n/languages';
import { viewState } from '../root/viewState';
import { useWorkspace } from '../useWorkspace';
import { Pickers } from './Pickers';
import { SaveStatus } from './SaveStatus';
import { useBookmarkOnce } from './useBookmarkOnce';

function fallbackKey(item: BookItem) {
  if (item.kind === 'part') return 'newPart' as const;
  return item.level === 2 ? ('untitledScene' as const) : ('untitled' as const);
}

export function BookPlain({ lang, book, item }: { lang: string; book: Book; item: BookItem }) {
  const remoteTick = useWorkspace((s) => s.remoteTick);
  const settings = useWorkspace((s) => s.settings);
  const zen = useStore(viewState, (v) => v.zen);
  const reloadCounter = useStore(viewState, (v) => v.reloadCounter);
  const { openBook, setActive, addItem, setBody, setSettings } = workspaceStore.getState();
  const at = useBookmarkOnce(book, item);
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
        <div className="plain-modes">
          <button type="button" aria-pressed={settings.focus} onClick={() => setSettings({ focus: !settings.focus })}>
            {translate(lang, 'focus')}
          </button>
          <button
            type="button"
            aria-pressed={settings.typewriter}
            onClick={() => setSettings({ typewriter: !settings.typewriter })}
          >
            {translate(lang, 'typewriter')}
          </button>
        </div>
        <SaveStatus lang={lang} />
      </nav>
      <EditorHost
        docId={`${item.id}:${reloadCounter}:${remoteTick}`}
        value={item.body}
        focus={settings.focus || zen}
        typewriter={settings.typewriter || zen}
        hint={translate(lang, 'startWriting')}
        bookLang={bookLanguage(book, lang)}
        at={at}
        onChange={(text) => setBody(item.id, text)}
      />
    </main>
  );
}
