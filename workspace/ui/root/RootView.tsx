// The root view: the loading view, the library or the book workspace.
import { useEffect, useMemo, useSyncExternalStore } from 'react';
import { workspaceStore, writerLock } from '../../model/workspace';
import { BookPlain } from '../plain/BookPlain';
import { LibraryView } from '../library/LibraryView';
import { useTextsVersion, useWorkspace } from '../useWorkspace';
import { chooseView } from './chooseView';
import { WriterElsewhere } from './WriterElsewhere';

let started = false;

/** Loads the stored Workspace once, when the root view is first shown. */
function startOnce(): void {
  if (started) return;
  started = true;
  void workspaceStore.getState().init();
}

export function RootView() {
  const lang = useWorkspace((s) => s.settings.lang);
  const ready = useWorkspace((s) => s.ready);
  const books = useWorkspace((s) => s.books);
  const activeBookId = useWorkspace((s) => s.activeBookId);
  // Redraws the screens below once a language's texts have arrived.
  useTextsVersion();
  const choice = useMemo(() => chooseView({ ready, books, activeBookId }), [ready, books, activeBookId]);
  const writer = useSyncExternalStore(writerLock.subscribe, writerLock.status);
  useEffect(startOnce, []);

  if (writer === 'elsewhere' || writer === 'taken') return <WriterElsewhere lang={lang} lock={writerLock} status={writer} />;
  if (choice.view === 'loading') return <div className="loading-view">…</div>;
  if (choice.view === 'library') return <LibraryView lang={lang} />;
  return <BookPlain lang={lang} book={choice.book} item={choice.item} />;
}
