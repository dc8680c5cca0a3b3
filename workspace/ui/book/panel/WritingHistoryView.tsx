// The writing history drawn from given entries: words per day as a chart and a
// table, the streaks, a year at a glance, this book's days, and the log as CSV.
import { useMemo, useState } from 'react';
import type { Book } from '../../../model/types';
import { dailyFigures, heatLevel, historyCsv, lastDays, lastWeeks, streaks, yearGrid, type DayFigures } from '../../../model/history/historyFigures';
import type { WritingSession } from '../../../model/history/sessionLog';
import { handOver } from '../../../io/export/handOver';
import { isRtl } from '../../../i18n/languages';
import { translate, type TextKey } from '../../../i18n/translate';
import { formatCount, localeOf } from '../../common/formats';
import { fill } from '../../../model/templates/textCache';
import { ChapterProgress } from './ChapterProgress';
import { CELL, CHART_H, CHART_W, GAP, cellPlace, chartShape } from './historyChart';

const DAYS_SHOWN = 30;
const WEEKS_SHOWN = 53;

// A date format is dear to make and the tab draws hundreds of dates: one per language and style.
const dateFormats = new Map<string, Intl.DateTimeFormat>();

function dateText(lang: string, day: string, withYear = false): string {
  const key = `${lang} ${withYear}`;
  let format = dateFormats.get(key);
  if (!format) {
    const options: Intl.DateTimeFormatOptions = { day: 'numeric', month: 'short', timeZone: 'UTC' };
    if (withYear) options.year = 'numeric';
    format = new Intl.DateTimeFormat(localeOf(lang), options);
    dateFormats.set(key, format);
  }
  return format.format(new Date(`${day}T00:00:00Z`));
}

interface ChartProps {
  lang: string;
  figures: DayFigures[];
  goal: number | null;
  today: string | null;
  weeks: boolean;
  label: string;
  withTable: boolean;
}

/** Bars with the goal line; each bar can be focused and names its figures. */
function WordsChart({ lang, figures, goal, today, weeks, label, withTable }: ChartProps) {
  const t = (key: TextKey) => translate(lang, key);
  const n = (v: number) => formatCount(lang, v);
  const shape = chartShape(figures, goal, isRtl(lang));
  const [shown, setShown] = useState<number | null>(null);
  const when = (f: DayFigures) => (weeks ? fill(t('weekOf'), { date: dateText(lang, f.day) }) : dateText(lang, f.day));
  const describe = (f: DayFigures) =>
    `${when(f)}: ${t('wordsAdded')} ${n(f.added)}, ${t('wordsRemoved')} ${n(f.removed)}, ${t('minutesWritten')} ${n(f.minutes)}`;
  const picked = shown === null ? null : figures[shown];
  return (
    <>
      <svg className="words-chart" viewBox={`0 0 ${CHART_W} ${CHART_H}`} role="group" aria-label={label}>
        <line className="chart-base" x1={0} x2={CHART_W} y1={shape.baseY} y2={shape.baseY} />
        {shape.bars.map((bar, i) => (
          <g
            key={bar.day}
            className={`chart-bar${bar.day === today ? ' today' : ''}`}
            tabIndex={0}
            role="img"
            aria-label={describe(figures[i])}
            onMouseEnter={() => setShown(i)}
            onFocus={() => setShown(i)}
            onMouseLeave={() => setShown(null)}
            onBlur={() => setShown(null)}
          >
            <rect className="chart-hit" x={bar.x} y={0} width={bar.width} height={CHART_H} />
            <rect className="chart-added" x={bar.x} y={bar.y} width={bar.width} height={bar.height} />
            <rect className="chart-removed" x={bar.x} y={shape.baseY + 1} width={bar.width} height={bar.removedHeight} />
          </g>
        ))}
        {shape.goalY !== null && <line className="chart-goal" x1={0} x2={CHART_W} y1={shape.goalY} y2={shape.goalY} />}
      </svg>
      <p className="chart-readout" aria-hidden>
        {picked ? describe(picked) : '\u00a0'}
      </p>
      {withTable && (
        <div className="history-table-wrap" tabIndex={0} role="region" aria-label={t('historyTitle')}>
          <table className="history-table">
            <caption>{t('historyTitle')}</caption>
            <thead>
              <tr>
                <th scope="col">{t('historyDate')}</th>
                <th scope="col">{t('wordsAdded')}</th>
                <th scope="col">{t('wordsRemoved')}</th>
                <th scope="col">{t('minutesWritten')}</th>
              </tr>
            </thead>
            <tbody>
              {[...figures].reverse().map((f) => (
                <tr key={f.day}>
                  <th scope="row">{when(f)}</th>
                  <td>{n(f.added)}</td>
                  <td>{n(f.removed)}</td>
                  <td>{n(f.minutes)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </>
  );
}

function YearMap({ lang, days, goal, today }: { lang: string; days: Map<string, DayFigures>; goal: number; today: string }) {
  const grid = yearGrid(today);
  const rtl = isRtl(lang);
  const width = grid.length * (CELL + GAP);
  return (
    <svg className="year-map" viewBox={`0 0 ${width} ${7 * (CELL + GAP)}`} role="img" aria-label={translate(lang, 'yearAtGlance')}>
      {grid.map((column, w) =>
        column.map((day, d) => {
          if (day === null) return null;
          const place = cellPlace(w, d, grid.length, rtl);
          const figures = days.get(day);
          return (
            <rect key={day} className={`heat-${heatLevel(figures, goal)}`} x={place.x} y={place.y} width={CELL} height={CELL} rx={1}>
              <title>{`${dateText(lang, day, true)}: ${formatCount(lang, figures?.added ?? 0)}`}</title>
            </rect>
          );
        }),
      )}
    </svg>
  );
}

export interface HistoryViewProps {
  lang: string;
  book: Book;
  entries: readonly WritingSession[];
  goal: number;
  today: string;
}

/** The history drawn from given entries: what the page shows, and what the bench draws. */
export function WritingHistoryView({ lang, book, entries, goal, today }: HistoryViewProps) {
  const t = (key: TextKey) => translate(lang, key);
  const [byWeek, setByWeek] = useState(false);
  const days = useMemo(() => dailyFigures(entries), [entries]);
  const bookDays = useMemo(() => dailyFigures(entries, book.id), [entries, book.id]);
  const run = streaks(days, today);
  const figures = byWeek ? lastWeeks(days, today, WEEKS_SHOWN) : lastDays(days, today, DAYS_SHOWN);
  const pasted = figures.reduce((sum, f) => sum + f.pasted, 0);
  const download = () => {
    const titles = new Map([[book.id, book.title]]);
    handOver(historyCsv(entries, (id) => titles.get(id) ?? id), 'writing-history.csv', 'text/csv');
  };
  return (
    <>
      <section className="card history-card" aria-labelledby="history-title">
        <h2 id="history-title">{t('historyTitle')}</h2>
        <div className="history-range" role="group" aria-label={t('historyTitle')}>
          <button type="button" aria-pressed={!byWeek} onClick={() => setByWeek(false)}>
            {fill(t('lastDays'), { n: formatCount(lang, DAYS_SHOWN) })}
          </button>
          <button type="button" aria-pressed={byWeek} onClick={() => setByWeek(true)}>
            {fill(t('lastMonths'), { n: formatCount(lang, 12) })}
          </button>
        </div>
        {entries.length === 0 && <p className="hint">{t('noHistory')}</p>}
        <WordsChart lang={lang} figures={figures} goal={byWeek ? null : goal} today={byWeek ? null : today} weeks={byWeek} label={t('historyTitle')} withTable />
        {pasted > 0 && <p className="hint">{fill(t('pastedWords'), { n: formatCount(lang, pasted) })}</p>}
        <button type="button" onClick={download}>
          {t('downloadCsv')}
        </button>
      </section>
      <dl className="card stats-list streaks">
        <dt>{t('streakNow')}</dt>
        <dd>{fill(t('daysCount'), { n: formatCount(lang, run.current) })}</dd>
        <dt>{t('streakBest')}</dt>
        <dd>{fill(t('daysCount'), { n: formatCount(lang, run.longest) })}</dd>
      </dl>
      <section className="card" aria-labelledby="year-title">
        <h2 id="year-title">{t('yearAtGlance')}</h2>
        <YearMap lang={lang} days={days} goal={goal} today={today} />
      </section>
      <section className="card" aria-labelledby="book-days-title">
        <h2 id="book-days-title">{t('bookPerDay')}</h2>
        <WordsChart lang={lang} figures={lastDays(bookDays, today, DAYS_SHOWN)} goal={null} today={today} weeks={false} label={t('bookPerDay')} withTable={false} />
        <ChapterProgress lang={lang} book={book} />
      </section>
    </>
  );
}
