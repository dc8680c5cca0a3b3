// The root view: the loading view, the library or the book workspace.
import { useEffect } from 'react';
import { workspaceStore } from '../../model/workspace';
import { BookPlain } from '../plain/BookPlain';
import { LibraryPlain } from '../plain/LibraryPlain';
import { useWorkspace } from '../useWorkspace';
import { chooseView } from './chooseView';

let started = false;

/** Loads the stored Workspace once, when the root view is first shown. */
function startOnce(): void {
  if (started) return;
  started = true;
  void workspaceStore.getState().init();
}

export function RootView() {
  const lang = useWorkspace((s) => s.settings.lang);
  const choice = useWorkspace((s) => chooseView(s));
  // Language catalogues arrive as an empty change; subscribing to the whole state redraws on it.
  useWorkspace((s) => s);
  useEffect(startOnce, []);

  if (choice.view === 'loading') return <div className="loading-view">…</div>;
  if (choice.view === 'library') return <LibraryPlain lang={lang} />;
  return <BookPlain lang={lang} book={choice.book} item={choice.item} />;
}
