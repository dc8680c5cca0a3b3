// Today's words against the goal, and the counts of the chapter and the book.
import type { Book, BookItem } from '../../../model/types';
import { workspaceStore } from '../../../model/workspace';
import { translate } from '../../../i18n/translate';
import { formatCount } from '../../common/formats';
import { askText } from '../../common/askText';
import { bookWords, itemWords } from '../../../model/wordCounts';
import { useWorkspace } from '../../useWorkspace';
import { goalPercent, parseGoal, readingMinutes } from '../goal';
import { WritingHistory } from './WritingHistory';

export function StatsTab({ lang, book, item }: { lang: string; book: Book; item: BookItem }) {
  const t = (key: Parameters<typeof translate>[1]) => translate(lang, key);
  const daily = useWorkspace((s) => s.daily.words);
  const goal = useWorkspace((s) => s.settings.dailyGoal);
  const percent = goalPercent(daily, goal);
  const words = bookWords(book);
  return (
    <section className="panel-tab stats-tab">
      <div className="card">
        <div className="card-label">{t('wordsToday')}</div>
        <div className="goal-figures">
          {daily} / {goal}
        </div>
        <div className="goal-bar" role="progressbar" aria-label={t('wordsToday')} aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
          <div className="goal-fill" style={{ width: `${percent}%` }} />
        </div>
        <button
          type="button"
          onClick={() => {
            void askText(t('goal'), String(goal), 'numeric').then((text) => {
              const answer = parseGoal(text);
              if (answer !== null) workspaceStore.getState().setSettings({ dailyGoal: answer });
            });
          }}
        >
          {t('goal')}
        </button>
      </div>
      <dl className="card stats-list">
        <dt>{t('chapterWords')}</dt>
        <dd>{formatCount(lang, itemWords(item))}</dd>
        <dt>{t('bookWords')}</dt>
        <dd>{formatCount(lang, words)}</dd>
        <dt>{t('readTime')}</dt>
        <dd>
          {formatCount(lang, readingMinutes(words))} {t('min')}
        </dd>
      </dl>
      <WritingHistory lang={lang} book={book} />
    </section>
  );
}
