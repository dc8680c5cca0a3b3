// The writing screen: title bar, the sidebar, the editor with its foot, and the
// side panel; in full screen, only the page.
import '../../../web/styles/book.css';
import { useCallback, useRef, useState, type MouseEvent } from 'react';
import type { EditorView } from '@codemirror/view';
import type { SelectionPoint } from '../../editor/props';
import { Minimize } from 'lucide-react';
import { useStore } from 'zustand';
import { EditorHost } from '../../editor/EditorHost';
import type { Book, BookItem, TextEdit } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { bookLanguage } from '../../i18n/languages';
import { translate } from '../../i18n/translate';
import { Sidebar } from '../outline/Sidebar';
import { toggleFullScreen } from '../root/fullScreen';
import { viewState } from '../root/viewState';
import { useWorkspace, useTextsRedraw } from '../useWorkspace';
import { ClashNotice } from './ClashNotice';
import { ConflictCard } from './ConflictCard';
import { HeldRemovalsCard } from './HeldRemovalsCard';
import { ContextMenu, type MenuRequest } from './ContextMenu';
import { ChapterNav, StatusLine, Toast } from './EditorFoot';
import { SidePanel } from './SidePanel';
import { TitleBar } from './TitleBar';
import { SelectionBubble } from './SelectionBubble';
import { Toolbar } from './Toolbar';
import { useBookmarkOnce } from './useBookmarkOnce';
import { useDictation } from './useDictation';
import { useMergedNotice } from './useMergedNotice';
import { neighbours } from './chapterNav';
import { displayTitle } from '../../model/helpers';
import { itemWords } from '../../model/wordCounts';
import { selectFreshTitle } from './freshItem';
import { NARROW, useNarrowOverlays } from './narrowOverlays';

/**
 * The editor takes its text when it is made. This screen may be drawn a moment behind
 * the store (see the root view), so a new editor reads the store's text of now.
 */
function storedBody(bookId: string, item: BookItem): string {
  const book = workspaceStore.peekState().books.find((b) => b.id === bookId);
  const now = book && !book.cold ? book.items.find((i) => i.id === item.id) : undefined;
  return now?.body ?? item.body;
}


export function BookWorkspace({ lang, book, item }: { lang: string; book: Book; item: BookItem }) {
  useTextsRedraw();
  useNarrowOverlays();
  const remoteTick = useWorkspace((s) => s.remoteTick);
  const focus = useWorkspace((s) => s.settings.focus);
  const typewriter = useWorkspace((s) => s.settings.typewriter);
  const zen = useStore(viewState, (v) => v.zen);
  const pinned = useStore(viewState, (v) => v.sidebarPinned);
  const peek = useStore(viewState, (v) => v.sidebarPeek);
  const panel = useStore(viewState, (v) => v.panel);
  const reloadCounter = useStore(viewState, (v) => v.reloadCounter);
  const tools = useStore(viewState, (v) => v.toolsShown);
  const at = useBookmarkOnce(book, item);
  const [menu, setMenu] = useState<MenuRequest | null>(null);
  const [selection, setSelection] = useState<SelectionPoint | null>(null);
  // Every keystroke reports an empty selection; only a change of it may render the screen again.
  const selected = useRef<SelectionPoint | null>(null);
  const onSelect = useCallback((point: SelectionPoint | null) => {
    if (point === null && selected.current === null) return;
    selected.current = point;
    setSelection(point);
  }, []);
  const live = useRef<EditorView | null>(null);
  const editor = useCallback(() => live.current, []);
  const dictation = useDictation(book, lang, editor);
  useMergedNotice(lang);

  const itemId = item.id;
  const onChange = useCallback((text: string, edit: TextEdit) => workspaceStore.peekState().setBody(itemId, text, edit), [itemId]);
  // A keystroke only tells the store that newer text waits; the store takes it when typing rests or anything reads it.
  const onEdit = useCallback((report: () => void) => workspaceStore.offerBody(report), []);
  const openItem = useRef(itemId);
  openItem.current = itemId;
  const onView = useCallback((view: EditorView | null) => {
    live.current = view;
    if (view) selectFreshTitle(view, openItem.current);
  }, []);
  const onPick = useCallback(() => {
    viewState.setState((v) => ({ sidebarPeek: false, sidebarPinned: window.innerWidth > NARROW && v.sidebarPinned }));
  }, []);

  const openMenu = (event: MouseEvent) => {
    const view = live.current;
    const target = event.target as Element;
    if (!view || !target.closest('.cm-content')) return;
    event.preventDefault();
    const pos = view.posAtCoords({ x: event.clientX, y: event.clientY }) ?? view.state.selection.main.head;
    setMenu({ x: event.clientX, y: event.clientY, pos });
  };

  const sidebar = !zen && (pinned || peek);
  const around = neighbours(book, item);
  return (
    <div className={zen ? 'book-workspace zen' : 'book-workspace'}>
      {!zen && <TitleBar lang={lang} bookTitle={book.title} itemName={displayTitle(item, translate(lang, 'untitled'))} />}
      {!zen && tools && <Toolbar lang={lang} editor={editor} dictating={dictation.dictating} onDictate={dictation.toggle} />}
      {!tools && selection && <SelectionBubble lang={lang} point={selection} editor={editor} />}
      {book.syncConflict && <ConflictCard lang={lang} book={book} />}
      {book.heldRemovals && <HeldRemovalsCard lang={lang} book={book} />}
      <ClashNotice lang={lang} book={book} item={item} />
      <div className="writing-body">
        {sidebar && (
          <div
            className={pinned ? 'sidebar-frame pinned' : 'sidebar-frame peek'}
            onMouseLeave={() => peek && viewState.setState({ sidebarPeek: false })}
          >
            <Sidebar book={book} lang={lang} onPick={onPick} />
          </div>
        )}
        <main className="book-main" onContextMenu={openMenu} onClick={() => menu && setMenu(null)}>
          <EditorHost
            docId={`${item.id}:${reloadCounter}:${remoteTick}`}
            value={storedBody(book.id, item)}
            focus={focus || zen}
            typewriter={typewriter || zen}
            hint={translate(lang, 'startWriting')}
            label={translate(lang, 'startWriting')}
            bookLang={bookLanguage(book, lang)}
            at={at}
            onChange={onChange}
            onEdit={onEdit}
            onView={onView}
            onSelect={onSelect}
          />
          <Toast />
          <ChapterNav lang={lang} previous={around.previous?.id} next={around.next?.id} />
          {menu && <ContextMenu lang={lang} book={book} itemId={item.id} request={menu} onClose={() => setMenu(null)} />}
          {!zen && <StatusLine lang={lang} words={itemWords(item)} />}
        </main>
        {!zen && panel && <SidePanel lang={lang} book={book} item={item} />}
      </div>
      {zen && (
        <button type="button" className="zen-exit" title={translate(lang, 'fullscreen')} aria-label={translate(lang, 'fullscreen')} onClick={toggleFullScreen}>
          <Minimize size={16} aria-hidden />
        </button>
      )}
    </div>
  );
}
