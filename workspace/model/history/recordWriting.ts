// Feeds the writing history from the store: each hand-over of the editor is
// counted as words added and removed, and the history follows the store's owner.
import type { WorkspaceStore } from '../store';
import { wordChange } from './wordChange';
import type { WritingHistory } from './writingHistory';

export function recordWriting(store: WorkspaceStore, history: WritingHistory): () => void {
  const stopWrites = store.onWrite((write) => {
    // The editor's own change, from the text it changed: text that reached the
    // store meanwhile from elsewhere is not the writer's.
    const { added, removed } = wordChange(write.edit?.base ?? write.before, write.after, write.edit);
    const goal = store.peekState().settings.dailyGoal;
    history.note({ book: write.book, item: write.item, added, removed, undo: write.edit?.undo, goal });
  });
  const follow = () => {
    const state = store.peekState();
    if (state.ready && state.owner !== history.owner) void history.load(state.owner);
  };
  follow();
  const stopOwner = store.subscribe(follow);
  return () => {
    stopWrites();
    stopOwner();
  };
}
