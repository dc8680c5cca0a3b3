// The editor's own context menu: set the bookmark here, or go to it.
import { useEffect, useRef } from 'react';
import { replaceBook } from '../../model/records';
import type { Book } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../../i18n/translate';
import { viewState } from '../root/viewState';
import { showToast } from './toast';
import { useReturnFocus } from '../common/useReturnFocus';

export interface MenuRequest {
  x: number;
  y: number;
  pos: number;
}

const BOOKMARK_TOAST_MS = 1800;

export function ContextMenu({ lang, book, itemId, request, onClose }: { lang: string; book: Book; itemId: string; request: MenuRequest; onClose(): void }) {
  const first = useRef<HTMLButtonElement>(null);
  useReturnFocus(() => document.querySelector<HTMLElement>('.cm-content'));
  useEffect(() => first.current?.focus(), []);
  const setMark = () => {
    workspaceStore.patch((s) => ({
      books: replaceBook(s.books, book.id, (b) => ({ ...b, mark: { item: itemId, pos: request.pos } })),
    }));
    onClose();
    showToast(translate(lang, 'bookmarkSet'), BOOKMARK_TOAST_MS);
  };
  const goToMark = () => {
    const mark = book.mark;
    if (!mark) return;
    viewState.setState((v) => {
      const applied = new Set(v.bookmarksApplied);
      applied.delete(book.id);
      return { bookmarksApplied: applied, reloadCounter: v.reloadCounter + 1 };
    });
    workspaceStore.getState().setActive(mark.item);
    onClose();
  };
  return (
    <div
      className="context-menu"
      role="menu"
      style={{ left: request.x, top: request.y }}
      onMouseLeave={onClose}
      onKeyDown={(event) => event.key === 'Escape' && onClose()}
    >
      <button type="button" role="menuitem" ref={first} onClick={setMark}>
        {translate(lang, 'bookmarkSet')}
      </button>
      {book.mark && (
        <button type="button" role="menuitem" onClick={goToMark}>
          {translate(lang, 'bookmarkGo')}
        </button>
      )}
    </div>
  );
}
