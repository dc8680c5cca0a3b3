// A book's standing with the account, on its library card: synced, waiting,
// a clash to resolve, or its own error. Shown only while an account is signed in.
import { useSyncExternalStore } from 'react';
import { bookErrors } from '../../cloud/accountSync';
import { bookSyncState } from '../../cloud/serverSync/bookSyncState';
import type { ShelfBook } from '../../model/types';
import { screenTexts } from '../../i18n/translate';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';
import { useWorkspace } from '../useWorkspace';

export function BookSyncBadge({ lang, book }: { lang: string; book: ShelfBook }) {
  const signedIn = useWorkspace((s) => s.account !== null);
  const errors = useSyncExternalStore(bookErrors.subscribe, bookErrors.snapshot);
  if (!signedIn) return null;
  const texts = screenTexts(lang, twoDevicesTexts);
  const error = errors.get(book.id);
  const state = bookSyncState(book, error);
  const text = error ? `${texts.states.error}: ${texts.errors[error]}` : texts.states[state];
  return (
    <span className={`book-sync ${state}`} data-sync-state={state} title={text}>
      <span className={`sync-dot ${state}`} aria-hidden />
      {text}
    </span>
  );
}
