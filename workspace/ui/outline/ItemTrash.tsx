// The book's item trash at the foot of the sidebar, closed until its head is pressed.
import { useState } from 'react';
import { RotateCcw, Trash2, X } from 'lucide-react';
import { displayTitle } from '../../model/helpers';
import type { BookItem } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { translate } from '../../i18n/translate';
import { formatCount } from '../common/formats';
import { useStore } from 'zustand';
import { undoOffer } from '../common/undoable';
import { purgeItemLater } from '../common/undoSteps';

export function ItemTrash({ lang, items: all }: { lang: string; items: BookItem[] }) {
  const [open, setOpen] = useState(false);
  const [asking, setAsking] = useState(false);
  const held = useStore(undoOffer, (s) => s.offer?.held);
  // A delete forever waiting out its undo window is already gone for the writer.
  const items = held?.length ? all.filter((item) => !held.includes(item.id)) : all;
  if (items.length === 0) return null;
  const t = (key: Parameters<typeof translate>[1]) => translate(lang, key);
  const store = () => workspaceStore.getState();
  return (
    <section className="item-trash">
      <button type="button" className="trash-head" aria-expanded={open} onClick={() => setOpen(!open)}>
        <Trash2 size={14} aria-hidden /> {t('trash')} ({formatCount(lang, items.length)})
      </button>
      {open && (
        <>
          <ul>
            {items.map((item) => (
              <li key={item.id} className="trash-item">
                <span dir="auto">{displayTitle(item, t(item.kind === 'part' ? 'newPart' : 'untitled'))}</span>
                <button type="button" className="icon-button" title={t('untrash')} aria-label={t('untrash')} onClick={() => store().restoreItem(item.id)}>
                  <RotateCcw size={14} aria-hidden />
                </button>
                <button type="button" className="icon-button danger" title={t('deleteForever')} aria-label={t('deleteForever')} onClick={() => purgeItemLater(item, lang)}>
                  <X size={14} aria-hidden />
                </button>
              </li>
            ))}
          </ul>
          {asking ? (
            <div className="trash-ask" role="group" aria-label={t('emptyAsk')}>
              <p>{t('emptyAsk')}</p>
              <button
                type="button"
                className="danger-button"
                onClick={() => {
                  setAsking(false);
                  store().emptyItemTrash();
                }}
              >
                {t('yesDelete')}
              </button>
              <button type="button" onClick={() => setAsking(false)}>
                {t('cancel')}
              </button>
            </div>
          ) : (
            <button type="button" className="empty-trash" onClick={() => setAsking(true)}>
              {t('emptyTrash')}
            </button>
          )}
        </>
      )}
    </section>
  );
}
