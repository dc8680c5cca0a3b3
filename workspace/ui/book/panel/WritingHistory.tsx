// The writing history under today's card, following the page's log and goal.
import { useSyncExternalStore } from 'react';
import type { Book } from '../../../model/types';
import { localDay } from '../../../model/history/sessionLog';
import { writingHistory } from '../../../cloud/history/pageHistory';
import { useWorkspace } from '../../useWorkspace';
import { WritingHistoryView } from './WritingHistoryView';

function useHistoryEntries() {
  return useSyncExternalStore(writingHistory.subscribe, () => writingHistory.entries());
}

export function WritingHistory({ lang, book }: { lang: string; book: Book }) {
  const entries = useHistoryEntries();
  const goal = useWorkspace((s) => s.settings.dailyGoal);
  return <WritingHistoryView lang={lang} book={book} entries={entries} goal={goal} today={localDay(Date.now())} />;
}
