// The writing log through the account service: this device sends its own
// entries (each new state of a session once), then reads every device's and
// merges them by id. Nothing the service answers can change this device's log
// beyond adding what it lacks.
import type { ApiRequest } from '../account/apiRequest';
import type { WritingHistory } from '../../model/history/writingHistory';
import { worthKeeping } from '../../model/history/sessionLog';

/** Entries sent in one request; the service takes at most 1000. */
const ENTRIES_PER_REQUEST = 500;

export interface ServiceHistoryDeps {
  history: WritingHistory;
  api: ApiRequest;
  /** The signed-in account's id, or null. */
  account: () => string | null;
}

export function createServiceHistory(deps: ServiceHistoryDeps): () => Promise<void> {
  const { history, api } = deps;
  // Each entry's state the service has taken, for the owner named.
  let sent = new Map<string, number>();
  let sentFor: string | null = null;

  return async function pass() {
    const owner = deps.account();
    if (owner === null || history.owner !== owner) return;
    if (sentFor !== owner) {
      sent = new Map();
      sentFor = owner;
    }
    const due = history.ownEntries().filter((e) => worthKeeping(e) && sent.get(e.id) !== e.end);
    for (let i = 0; i < due.length; i += ENTRIES_PER_REQUEST) {
      const chunk = due.slice(i, i + ENTRIES_PER_REQUEST);
      const answer = await api(`/history/${encodeURIComponent(history.device)}`, 'POST', { entries: chunk });
      if (answer.status !== 200) throw new Error(`history not taken (${answer.status})`);
      if (sentFor === owner) chunk.forEach((e) => sent.set(e.id, e.end));
    }
    const answer = await api('/history');
    if (answer.status !== 200) throw new Error(`history not read (${answer.status})`);
    // A sign-out or another account while the answer was out: it is not this log's.
    if (deps.account() !== owner || history.owner !== owner) return;
    const entries = answer.data.entries;
    if (Array.isArray(entries)) history.merge(entries);
  };
}
