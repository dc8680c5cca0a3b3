// A library that could not be read at start and is read later: what this
// session did in the meantime goes on top of it instead of replacing it.
import type { Settings, Workspace } from './types';

const union = (a: string[], b: string[]) => [...new Set([...a, ...b])];

/**
 * `session` began as a default Workspace whose settings were `started`; the
 * books it holds were made in this session (or arrived since), so they win over
 * a stored book with the same id and stand first, as new books do.
 */
export function mergeSession(stored: Workspace, session: Workspace, started: Settings): Workspace {
  const sessionIds = new Set(session.books.map((b) => b.id));
  const changedSettings = Object.fromEntries(
    Object.entries(session.settings).filter(([field, value]) => started[field as keyof Settings] !== value),
  );
  const sameDay = stored.daily.date === session.daily.date;
  return {
    books: [...session.books, ...stored.books.filter((b) => !sessionIds.has(b.id))],
    activeBookId: session.activeBookId ?? stored.activeBookId,
    settings: { ...stored.settings, ...changedSettings },
    daily: sameDay ? { date: stored.daily.date, words: stored.daily.words + session.daily.words } : session.daily,
    deletedBooks: union(stored.deletedBooks, session.deletedBooks),
    owner: stored.owner,
    driveTrash: union(stored.driveTrash, session.driveTrash),
    takenBookDeletions: union(stored.takenBookDeletions ?? [], session.takenBookDeletions ?? []),
  };
}
