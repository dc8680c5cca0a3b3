// Asking the writer for a chapter's word target, from the outline or the goal tab.
import { targetAnswer } from '../../model/chapterTargets';
import { displayTitle } from '../../model/helpers';
import type { BookItem } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../../i18n/translate';
import { askText } from '../common/askText';
import { fill } from '../../model/templates/textCache';

export function chapterName(lang: string, item: BookItem): string {
  return displayTitle(item, translate(lang, 'untitled'));
}

/** Asks with the current target filled in; an empty answer or 0 takes it away, anything unreadable changes nothing. */
export async function askChapterTarget(lang: string, item: BookItem): Promise<void> {
  // The name is isolated, so a name in another script keeps its own direction inside the question.
  const title = fill(translate(lang, 'targetFor'), { name: `\u2068${chapterName(lang, item)}\u2069` });
  const answer = targetAnswer(await askText(title, item.target ? String(item.target) : '', 'numeric', translate(lang, 'targetHint')));
  if (answer !== undefined) workspaceStore.getState().setTarget(item.id, answer);
}
