// The sidebar: book picker, search, the outline with its plan, notes and
// conflict copies, and the item trash. Every change goes through the store.
import '../../../web/styles/outline.css';
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { BookOpen, ChevronDown, ChevronRight, Pencil, Plus, ScrollText, Search, StickyNote, X } from 'lucide-react';
import { activeBook, displayTitle, hasLevels } from '../../model/helpers';
import { clashesOf } from '../../model/conflictCopy';
import { settle } from '../book/clashSides';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';
import type { Book, BookItem, ItemKind } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { outlineTexts } from '../i18n/screens/outline';
import { screenTexts, translate, type TextKey } from '../../i18n/translate';
import { formatCount } from '../common/formats';
import { BookDetailsDialog } from '../library/BookDetailsDialog';
import { openTemplateDialog } from '../library/openSample';
import { TemplateDialog } from '../library/TemplateDialog';
import { AddMenu } from './AddMenu';
import { BookMenu } from './BookMenu';
import { ItemTrash } from './ItemTrash';
import { itemWords } from '../../model/wordCounts';
import { outlineOf, searchNotes, searchRows, visibleRows, type OutlineRow } from './outlineModel';
import { OutlineRowView, type RowActions } from './OutlineRowView';
import { treeAction } from './outlineKeys';
import { ROW_HEIGHT, useRowWindow } from './rowWindow';
import { trashItemUndoably } from '../common/undoSteps';
import { markFresh } from '../book/freshItem';
import { askText } from '../common/askText';

function fallbackKey(item: BookItem): TextKey {
  if (item.kind === 'part') return 'newPart';
  return item.level === 2 ? 'untitledScene' : 'untitled';
}

interface SidebarProps {
  book: Book;
  lang: string;
  onPick(): void;
}

export function Sidebar({ book, lang, onPick }: SidebarProps) {
  const t = (key: TextKey) => translate(lang, key);
  const [bookMenu, setBookMenu] = useState(false);
  const [query, setQuery] = useState('');
  const [folded, setFolded] = useState<ReadonlySet<string>>(new Set());
  const [copiesShown, setCopiesShown] = useState(false);
  const [dragged, setDragged] = useState<string | null>(null);
  const [over, setOver] = useState<string | null>(null);
  const [dialog, setDialog] = useState<'details' | 'template' | null>(null);
  const head = useRef<HTMLDivElement>(null);
  const picker = () => head.current?.querySelector<HTMLElement>('.book-picker');

  const outline = outlineOf(book);
  // Once per items list: a keystroke in a chapter without a copy finds nothing new here.
  const clashed = useMemo(() => new Set(clashesOf(book).map((c) => c.item.id)), [book.items]);
  const clashText = screenTexts(lang, twoDevicesTexts).clashMark;
  const searching = query.trim() !== '';
  const rows = useMemo(
    () => (searching ? searchRows(outline, query, lang) : visibleRows(outline, folded, copiesShown)),
    [outline, searching, query, lang, folded, copiesShown],
  );
  const notes = searching ? searchNotes(outline, query, lang) : outline.notes;
  const levels = hasLevels(book);

  // The tree's one Tab stop: the row last focused, else the open item's, else the first.
  const [focusId, setFocusId] = useState<string | null>(null);
  const tree = useRef<HTMLUListElement>(null);
  const scroller = useRef<HTMLDivElement>(null);
  const moveFocus = useRef(false);
  const tabbableId = [focusId, book.activeId].find((id) => id && rows.some((r) => r.item.id === id)) ?? rows[0]?.item.id;
  // Only the rows in view are drawn, and always the tree's Tab stop, wherever it is.
  const { start, end } = useRowWindow(scroller, tree, rows.length);
  const tabbableAt = rows.findIndex((r) => r.item.id === tabbableId);
  const drawn: number[] = [];
  if (tabbableAt >= 0 && tabbableAt < start) drawn.push(tabbableAt);
  for (let i = start; i < end; i++) drawn.push(i);
  if (tabbableAt >= end) drawn.push(tabbableAt);
  useEffect(() => {
    if (!moveFocus.current || !tabbableId) return;
    moveFocus.current = false;
    const row = tree.current?.querySelector<HTMLElement>(`[data-id="${tabbableId}"]`);
    row?.focus();
    row?.scrollIntoView?.({ block: 'nearest' });
  });

  // Row callbacks stay the same objects for the sidebar's life, so rows redraw only for their own values.
  const live = useRef({ book, onPick, dragged });
  live.current = { book, onPick, dragged };
  const actions = useMemo<RowActions>(() => {
    const store = () => workspaceStore.getState();
    return {
      pick(id) {
        store().setActive(id);
        live.current.onPick();
      },
      toggleFold: (id) =>
        setFolded((was) => {
          const next = new Set(was);
          if (!next.delete(id)) next.add(id);
          return next;
        }),
      setLevel: (id, scene) => store().setLevel(id, scene),
      rename(id) {
        const part = store().books.find((b) => b.id === live.current.book.id)?.items.find((i) => i.id === id);
        // The answer lands on the book the part belongs to, even if another opened meanwhile.
        const bookId = live.current.book.id;
        void askText(translate(store().settings.lang, 'rename'), part?.title ?? '').then((answer) => {
          if (answer !== null && store().activeBookId === bookId) store().renameItem(id, answer);
        });
      },
      trash(id) {
        const item = live.current.book.items.find((i) => i.id === id);
        if (item) trashItemUndoably(item, store().settings.lang);
      },
      // The copy becomes an ordinary chapter, its header gone; a copy with no chapter to clash with is only renamed.
      resolveCopy(id) {
        const book = activeBook(store());
        if (book && clashesOf(book).some((c) => c.copy.id === id)) settle(book.id, id, 'both');
        else store().renameItem(id, '');
      },
      dragStart: (id) => setDragged(id),
      dragOver: (id) => setOver(id === live.current.dragged ? null : id),
      drop(id) {
        const from = live.current.dragged;
        if (from && from !== id) store().moveItem(from, id);
        setDragged(null);
        setOver(null);
      },
      dragEnd() {
        setDragged(null);
        setOver(null);
      },
    };
  }, []);

  // A new item opens in view: its row is scrolled to, and a chapter, scene or note opens with its title selected.
  const [reveal, setReveal] = useState<string | null>(null);
  const added = (kind: ItemKind) => {
    const state = workspaceStore.getState();
    const now = state.books.find((b) => b.id === book.id);
    if (!now) return;
    const id = kind === 'part' ? now.items[now.items.length - 1]?.id : now.activeId;
    if (!id) return;
    if (kind !== 'part') {
      markFresh(id);
      onPick();
    }
    setFocusId(id);
    setReveal(id);
    if (kind === 'part') actions.rename(id);
  };
  useEffect(() => {
    if (!reveal) return;
    setReveal(null);
    scroller.current?.querySelector(`[data-id="${reveal}"]`)?.scrollIntoView?.({ block: 'nearest' });
  }, [reveal]);

  const pick = (id: string) => actions.pick(id);
  const onTreeKey = (event: KeyboardEvent<HTMLUListElement>) => {
    const id = (event.target as HTMLElement).closest<HTMLElement>('[role="treeitem"]')?.dataset.id;
    if (!id) return;
    const rtl = getComputedStyle(event.currentTarget).direction === 'rtl';
    const action = treeAction({ rows, folded, searching }, id, { key: event.key, alt: event.altKey, rtl });
    if (!action) return;
    event.preventDefault();
    moveFocus.current = true;
    const at = rows.findIndex((r) => r.item.id === id);
    switch (action.kind) {
      case 'focus':
        setFocusId(action.id);
        break;
      case 'fold':
      case 'unfold':
        actions.toggleFold(action.id);
        break;
      case 'open': {
        const row = rows[at];
        if (row.kind === 'part') actions.toggleFold(action.id);
        else actions.pick(action.id);
        break;
      }
      case 'trash':
        // Focus stays in the tree, on the row that takes the trashed one's place.
        setFocusId((rows[at + 1] ?? rows[at - 1])?.item.id ?? null);
        actions.trash(action.id);
        break;
      case 'move':
        setFocusId(action.id);
        workspaceStore.getState().moveItem(action.id, action.before);
        break;
    }
  };
  const dropToEnd = () => {
    if (dragged) workspaceStore.getState().moveItem(dragged, null);
    actions.dragEnd();
  };
  const rowProps = (row: OutlineRow, index: number) => ({
    id: row.item.id,
    top: index * ROW_HEIGHT,
    kind: row.kind,
    depth: row.depth,
    indent: !searching,
    number: row.number,
    name: displayTitle(row.item, t(fallbackKey(row.item))),
    words: row.kind === 'part' ? undefined : itemWords(row.item),
    chevron: !searching && row.hasChildren ? (folded.has(row.item.id) ? ('folded' as const) : ('open' as const)) : null,
    active: row.item.id === book.activeId,
    marked: book.mark?.item === row.item.id,
    narrated: row.kind !== 'part' && row.item.audio !== undefined,
    clash: clashed.has(row.item.id),
    clashLabel: clashText,
    levels,
    draggable: !searching,
    over: over === row.item.id,
    tabbable: row.item.id === tabbableId,
    lang,
    actions,
  });

  return (
    <nav className="sidebar" aria-label={t('sidebar')}>
      <div className="sidebar-head" ref={head}>
        <button type="button" className="book-picker" aria-expanded={bookMenu} onClick={() => setBookMenu(!bookMenu)}>
          <BookOpen size={16} aria-hidden />
          <span className="book-picker-title" dir="auto">
            {book.title || t('untitledBook')}
          </span>
          <ChevronDown size={14} aria-hidden />
        </button>
        <button type="button" className="icon-button" title={t('editBook')} aria-label={t('editBook')} onClick={() => setDialog('details')}>
          <Pencil size={15} aria-hidden />
        </button>
      </div>
      {bookMenu && (
        <BookMenu
          lang={lang}
          current={book.id}
          opener={picker}
          onClose={() => setBookMenu(false)}
          onNew={() => {
            setBookMenu(false);
            void openTemplateDialog(lang, () => setDialog('template'));
          }}
        />
      )}
      <div className="sidebar-search">
        <Search size={14} aria-hidden />
        <input type="search" value={query} placeholder={t('search')} aria-label={t('search')} onChange={(e) => setQuery(e.target.value)} />
        {query !== '' && (
          <button type="button" className="icon-button" aria-label={screenTexts(lang, outlineTexts).clearSearch} onClick={() => setQuery('')}>
            <X size={14} aria-hidden />
          </button>
        )}
      </div>
      <div className="contents-line">
        <span>{t('contents')}</span>
        <AddMenu lang={lang} levels={levels} onAdded={added} />
      </div>
      <div
        className="outline"
        ref={scroller}
        onDragOver={(event) => {
          if (dragged) event.preventDefault();
        }}
        onDrop={(event) => {
          event.preventDefault();
          dropToEnd();
        }}
      >
        {!searching && (
          <button
            type="button"
            className={outline.plan && outline.plan.id === book.activeId ? 'plan-row active' : 'plan-row'}
            onClick={() => {
              if (outline.plan) pick(outline.plan.id);
              else {
                workspaceStore.getState().addItem('plan');
                onPick();
              }
            }}
          >
            <ScrollText size={14} aria-hidden /> {t('plan')}
          </button>
        )}
        {searching && rows.length === 0 ? (
          <p className="no-results">{t('noResults')}</p>
        ) : (
          <ul
            className="outline-rows"
            role="tree"
            aria-label={t('contents')}
            ref={tree}
            style={{ height: rows.length * ROW_HEIGHT }}
            onKeyDown={onTreeKey}
            onFocus={(event) => {
              const id = (event.target as HTMLElement).closest<HTMLElement>('[role="treeitem"]')?.dataset.id;
              if (id) setFocusId(id);
            }}
          >
            {drawn.map((index) => (
              <OutlineRowView key={rows[index].item.id} {...rowProps(rows[index], index)} />
            ))}
          </ul>
        )}
        <div className="notes-line">
          <span>{t('notes')}</span>
          <button type="button" className="icon-button" title={t('newNote')} aria-label={t('newNote')} onClick={() => {
            workspaceStore.getState().addItem('note');
            added('note');
          }}>
            <Plus size={14} aria-hidden />
          </button>
        </div>
        <ul className="notes-list">
          {notes.map((note) => (
            <li key={note.id}>
              <button type="button" data-id={note.id} className={note.id === book.activeId ? 'note-row active' : 'note-row'} aria-current={note.id === book.activeId ? 'true' : undefined} onClick={() => pick(note.id)}>
                <StickyNote size={14} aria-hidden />
                <span dir="auto">{displayTitle(note, t('untitled'))}</span>
              </button>
            </li>
          ))}
        </ul>
        {!searching && outline.copies > 0 && (
          <button type="button" className="copies-row" title={t('conflictHint')} aria-expanded={copiesShown} onClick={() => setCopiesShown(!copiesShown)}>
            {copiesShown ? <ChevronDown size={14} aria-hidden /> : <ChevronRight size={14} aria-hidden className="flip-rtl" />}
            {t('conflictCopy')} ({formatCount(lang, outline.copies)})
          </button>
        )}
      </div>
      <ItemTrash lang={lang} items={outline.trashed} />
      {dialog === 'details' && <BookDetailsDialog lang={lang} bookId={book.id} onClose={() => setDialog(null)} />}
      {dialog === 'template' && <TemplateDialog lang={lang} onClose={() => setDialog(null)} returnFocus={picker} />}
    </nav>
  );
}
