// Each chapter of the open book against its word target, with the button that
// sets the target: a bar for every chapter that has one.
import { useMemo } from 'react';
import { Target } from 'lucide-react';
import type { Book } from '../../../model/types';
import { translate, type TextKey } from '../../../i18n/translate';
import { fill } from '../../../model/templates/textCache';
import { formatCount } from '../../common/formats';
import { chapterProgress } from '../chapterProgress';
import { askChapterTarget, chapterName } from '../chapterTarget';

export function ChapterProgress({ lang, book }: { lang: string; book: Book }) {
  const t = (key: TextKey) => translate(lang, key);
  const n = (v: number) => formatCount(lang, v);
  const chapters = useMemo(() => chapterProgress(book), [book.items]);
  if (chapters.length === 0) return null;
  return (
    <>
      <h3 className="chapter-progress-title" id="chapter-progress-title">
        {t('chapterProgress')}
      </h3>
      <ol className="chapter-progress" aria-labelledby="chapter-progress-title">
        {chapters.map(({ item, number, words, target, percent }) => {
          const name = chapterName(lang, item);
          return (
            <li key={item.id} className="chapter-target">
              <div className="chapter-target-head">
                <span className="chapter-target-number">{n(number)}</span>
                <span className="chapter-target-name" dir="auto">
                  {name}
                </span>
                <span className="chapter-target-figures">{target === undefined ? n(words) : `${n(words)} / ${n(target)}`}</span>
                <button
                  type="button"
                  className="icon-button chapter-target-set"
                  title={t('chapterTarget')}
                  aria-label={fill(t('targetFor'), { name })}
                  onClick={() => void askChapterTarget(lang, item)}
                >
                  <Target size={14} aria-hidden />
                </button>
              </div>
              {target !== undefined && (
                <div
                  className="goal-bar chapter-target-bar"
                  role="progressbar"
                  aria-label={name}
                  aria-valuemin={0}
                  aria-valuemax={100}
                  aria-valuenow={percent}
                  aria-valuetext={fill(t('targetProgress'), { words: n(words), target: n(target) })}
                >
                  <div className="goal-fill" style={{ width: `${percent}%` }} />
                </div>
              )}
            </li>
          );
        })}
      </ol>
    </>
  );
}
