// One row of the outline. It takes only plain values, so a keystroke that
// changes no name or count of a row leaves the row as it was drawn.
import { useTextsRedraw } from '../useWorkspace';
import { memo, type DragEvent } from 'react';
import { Bookmark, ChevronDown, ChevronRight, FileText, GitCompare, IndentDecrease, IndentIncrease, Pencil, Trash2, Volume2 } from 'lucide-react';
import { translate } from '../../i18n/translate';
import { formatCount } from '../common/formats';
import type { RowKind } from './outlineModel';

export interface RowActions {
  pick(id: string): void;
  toggleFold(id: string): void;
  setLevel(id: string, scene: boolean): void;
  rename(id: string): void;
  trash(id: string): void;
  resolveCopy(id: string): void;
  dragStart(id: string): void;
  dragOver(id: string): void;
  drop(id: string): void;
  dragEnd(): void;
}

export interface OutlineRowProps {
  id: string;
  /** Where the row stands in the outline's list, in pixels from its top. */
  top: number;
  kind: RowKind;
  depth: 0 | 1 | 2;
  indent: boolean;
  number?: number;
  name: string;
  words?: number;
  chevron: 'open' | 'folded' | null;
  active: boolean;
  marked: boolean;
  narrated: boolean;
  /** The chapter changed on two devices and waits to be compared. */
  clash: boolean;
  clashLabel: string;
  levels: boolean;
  draggable: boolean;
  over: boolean;
  /** The one row of the tree that Tab reaches. */
  tabbable: boolean;
  lang: string;
  actions: RowActions;
}

let renders = 0;
/** How many times rows were drawn, read by the benchmark that checks typing leaves them alone. */
const rowRenders = () => renders;
if (typeof window !== 'undefined') (window as unknown as { tomewrightRowRenders?: () => number }).tomewrightRowRenders = rowRenders;

export const OutlineRowView = memo(function OutlineRowView(props: OutlineRowProps) {
  useTextsRedraw();
  renders++;
  const { id, kind, lang, actions } = props;
  const t = (key: Parameters<typeof translate>[1]) => translate(lang, key);
  const classes = ['outline-row', kind];
  if (props.indent && props.depth === 1) classes.push('in');
  if (props.indent && props.depth === 2) classes.push('in2');
  if (props.active) classes.push('active');
  if (props.over) classes.push('over');
  const chapterKind = kind !== 'part';
  const drag = props.draggable
    ? {
        draggable: true,
        onDragStart: (event: DragEvent) => {
          event.dataTransfer.effectAllowed = 'move';
          event.dataTransfer.setData('text/plain', id);
          actions.dragStart(id);
        },
        onDragOver: (event: DragEvent) => {
          event.preventDefault();
          actions.dragOver(id);
        },
        onDrop: (event: DragEvent) => {
          event.preventDefault();
          event.stopPropagation();
          actions.drop(id);
        },
        onDragEnd: () => actions.dragEnd(),
      }
    : {};
  return (
    <li
      className={classes.join(' ')}
      data-id={id}
      role="treeitem"
      style={{ top: props.top }}
      tabIndex={props.tabbable ? 0 : -1}
      aria-level={props.indent ? props.depth + 1 : 1}
      aria-expanded={props.chevron ? props.chevron === 'open' : undefined}
      aria-selected={props.active}
      {...drag}
    >
      {props.chevron ? (
        <button
          type="button"
          className="chevron"
          tabIndex={-1}
          aria-expanded={props.chevron === 'open'}
          aria-label={props.name}
          onClick={() => actions.toggleFold(id)}
        >
          {props.chevron === 'open' ? <ChevronDown size={14} aria-hidden /> : <ChevronRight size={14} aria-hidden className="flip-rtl" />}
        </button>
      ) : (
        <FileText size={14} aria-hidden className="row-sign" />
      )}
      <button
        type="button"
        className="row-main"
        tabIndex={-1}
        aria-current={props.active ? 'true' : undefined}
        onClick={() => (chapterKind ? actions.pick(id) : actions.toggleFold(id))}
      >
        {props.number !== undefined && <span className="row-number">{formatCount(lang, props.number)}</span>}
        <span className="row-name" dir="auto">
          {props.name}
        </span>
      </button>
      {kind === 'copy' && (
        <button type="button" className="copy-badge" tabIndex={-1} title={t('conflictHint')} onClick={() => actions.resolveCopy(id)}>
          {t('conflictCopy')} ✓
        </button>
      )}
      {props.clash && <GitCompare size={13} role="img" aria-label={props.clashLabel} className="row-sign clash-sign" />}
      {props.marked && <Bookmark size={13} role="img" aria-label={t('bookmarkGo')} className="row-sign" />}
      {props.narrated && <Volume2 size={13} role="img" aria-label={t('audio')} className="row-sign" />}
      {props.words !== undefined && <span className="row-words">{formatCount(lang, props.words)}</span>}
      {/* Small signs at the row's end, so the title keeps its room and a click on it only opens. */}
      <span className="row-actions">
        {chapterKind && props.levels && (
          <button
            type="button"
            className="icon-button"
            tabIndex={-1}
            title={kind === 'scene' ? t('toChapter') : t('toScene')}
            aria-label={kind === 'scene' ? t('toChapter') : t('toScene')}
            onClick={() => actions.setLevel(id, kind !== 'scene')}
          >
            {kind === 'scene' ? <IndentDecrease size={14} aria-hidden className="flip-rtl" /> : <IndentIncrease size={14} aria-hidden className="flip-rtl" />}
          </button>
        )}
        {kind === 'part' && (
          <button type="button" className="icon-button" tabIndex={-1} title={t('rename')} aria-label={t('rename')} onClick={() => actions.rename(id)}>
            <Pencil size={14} aria-hidden />
          </button>
        )}
        <button type="button" className="icon-button danger" tabIndex={-1} title={t('del')} aria-label={t('del')} onClick={() => actions.trash(id)}>
          <Trash2 size={14} aria-hidden />
        </button>
      </span>
    </li>
  );
});
