// The sidebar: book picker, search, the outline with its plan, notes and
// conflict copies, and the item trash. Every change goes through the store.
import '../../../web/styles/outline.css';
import { useMemo, useRef, useState } from 'react';
import { BookOpen, ChevronDown, ChevronRight, Pencil, Plus, ScrollText, Search, StickyNote, X } from 'lucide-react';
import { displayTitle, hasLevels } from '../../model/helpers';
import type { Book, BookItem } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { outlineTexts } from '../i18n/screens/outline';
import { screenTexts, translate, type TextKey } from '../../i18n/translate';
import { formatCount } from '../common/formats';
import { BookDetailsDialog } from '../library/BookDetailsDialog';
import { TemplateDialog } from '../library/TemplateDialog';
import { AddMenu } from './AddMenu';
import { BookMenu } from './BookMenu';
import { ItemTrash } from './ItemTrash';
import { itemWords } from '../../model/wordCounts';
import { outlineOf, searchNotes, searchRows, visibleRows, type OutlineRow } from './outlineModel';
import { OutlineRowView, type RowActions } from './OutlineRowView';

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

  const outline = outlineOf(book);
  const searching = query.trim() !== '';
  const rows = useMemo(
    () => (searching ? searchRows(outline, query, lang) : visibleRows(outline, folded, copiesShown)),
    [outline, searching, query, lang, folded, copiesShown],
  );
  const notes = searching ? searchNotes(outline, query, lang) : outline.notes;
  const levels = hasLevels(book);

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
        const part = live.current.book.items.find((i) => i.id === id);
        const answer = window.prompt(translate(store().settings.lang, 'rename'), part?.title ?? '');
        if (answer !== null) store().renameItem(id, answer);
      },
      trash: (id) => store().trashItem(id),
      resolveCopy: (id) => store().renameItem(id, ''),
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

  const pick = (id: string) => actions.pick(id);
  const dropToEnd = () => {
    if (dragged) workspaceStore.getState().moveItem(dragged, null);
    actions.dragEnd();
  };
  const rowProps = (row: OutlineRow) => ({
    id: row.item.id,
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
    levels,
    draggable: !searching,
    over: over === row.item.id,
    lang,
    actions,
  });

  return (
    <nav className="sidebar" aria-label={t('sidebar')}>
      <div className="sidebar-head">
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
          onClose={() => setBookMenu(false)}
          onNew={() => {
            setBookMenu(false);
            setDialog('template');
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
        <AddMenu lang={lang} levels={levels} />
      </div>
      <div
        className="outline"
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
          <ul className="outline-rows">
            {rows.map((row) => (
              <OutlineRowView key={row.item.id} {...rowProps(row)} />
            ))}
          </ul>
        )}
        <div className="notes-line">
          <span>{t('notes')}</span>
          <button type="button" className="icon-button" title={t('newNote')} aria-label={t('newNote')} onClick={() => {
            workspaceStore.getState().addItem('note');
            onPick();
          }}>
            <Plus size={14} aria-hidden />
          </button>
        </div>
        <ul className="notes-list">
          {notes.map((note) => (
            <li key={note.id}>
              <button type="button" className={note.id === book.activeId ? 'note-row active' : 'note-row'} aria-current={note.id === book.activeId ? 'true' : undefined} onClick={() => pick(note.id)}>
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
      {dialog === 'template' && <TemplateDialog lang={lang} onClose={() => setDialog(null)} />}
    </nav>
  );
}
