// The root view: the loading view, the library or the book workspace. It picks
// only which view and which ids, so typing redraws the writing screen alone.
import { memo, useDeferredValue, useEffect, useSyncExternalStore } from 'react';
import { workspaceStore, writerLock } from '../../model/workspace';
import type { WorkspaceState } from '../../model/types';
import { loadedOnly } from '../../model/helpers';
import { AccountLayer } from '../account/AccountDialog';
import { DesktopApproval } from '../account/DesktopApproval';
import { BookWorkspace } from '../book/BookWorkspace';
import { LibraryView } from '../library/LibraryView';
import { TextsVersion, useTextsVersion, useWorkspace } from '../useWorkspace';
import { chooseView } from './chooseView';
import { WriterElsewhere } from './WriterElsewhere';
import { UndoToast } from '../common/UndoToast';
import { AskTextHost } from '../common/AskTextDialog';

let started = false;

/** Loads the stored Workspace once, when the root view is first shown. */
function startOnce(): void {
  if (started) return;
  started = true;
  void workspaceStore.getState().init();
}

/** Which view, as a text that changes only when the view or its book or item does. */
function viewKey(state: WorkspaceState): string {
  const choice = chooseView(state);
  return choice.view === 'book' ? `book:${choice.book.id}:${choice.item.id}` : choice.view;
}

const ShownWorkspace = memo(BookWorkspace);

function BookView({ lang, bookId, itemId }: { lang: string; bookId: string; itemId: string }) {
  // The open book holds its texts; one still on disk is not drawn until they are read.
  const book = useWorkspace((s) => loadedOnly(s.books.find((b) => b.id === bookId)));
  const item = book?.items.find((i) => i.id === itemId);
  // Every keystroke makes a new book. The screen around the editor (counts, outline,
  // title) follows in a render of its own right after, so the keystroke's task ends
  // with the store's patch and the editor's update. Opening another book or item is
  // drawn at once, so nothing typed right after it goes to the one before.
  const laterBook = useDeferredValue(book);
  const laterItem = useDeferredValue(item);
  if (!book || !item) return null;
  const same = laterBook?.id === book.id && laterItem?.id === item.id;
  return <ShownWorkspace lang={lang} book={same ? laterBook! : book} item={same ? laterItem! : item} />;
}

export function RootView() {
  const lang = useWorkspace((s) => s.settings.lang);
  const view = useWorkspace(viewKey);
  // Redraws the screens below once a language's texts have arrived.
  const texts = useTextsVersion();
  const writer = useSyncExternalStore(writerLock.subscribe, writerLock.status);
  useEffect(startOnce, []);

  return <TextsVersion.Provider value={texts}>{chosenView(lang, view, writer)}</TextsVersion.Provider>;
}

function chosenView(lang: string, view: string, writer: ReturnType<typeof writerLock.status>) {
  // A desktop sign-in may arrive in a second tab while another holds the library.
  if (writer === 'elsewhere' || writer === 'taken')
    return (
      <>
        <WriterElsewhere lang={lang} lock={writerLock} status={writer} />
        <DesktopApproval lang={lang} />
      </>
    );
  return (
    <>
      <ChosenView lang={lang} view={view} />
      <AccountLayer lang={lang} />
      <UndoToast lang={lang} />
      <AskTextHost lang={lang} />
    </>
  );
}

function ChosenView({ lang, view }: { lang: string; view: string }) {
  if (view === 'loading') return <div className="loading-view">…</div>;
  if (view === 'library') return <LibraryView lang={lang} />;
  const [, bookId, itemId] = view.split(':');
  return <BookView lang={lang} bookId={bookId} itemId={itemId} />;
}
