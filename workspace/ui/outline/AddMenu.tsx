// The add button of the contents line and its menu; a press outside closes it.
import { useEffect, useRef, useState } from 'react';
import { Plus } from 'lucide-react';
import { workspaceStore } from '../../model/workspace';
import type { ItemKind } from '../../model/types';
import { translate, type TextKey } from '../../i18n/translate';
import { useReturnFocus } from '../common/useReturnFocus';

export function AddMenu({ lang, levels, onAdded }: { lang: string; levels: boolean; onAdded(kind: ItemKind): void }) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const close = (event: Event) => {
      if (!box.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', close);
    return () => document.removeEventListener('mousedown', close);
  }, [open]);
  const entries: [ItemKind, TextKey][] = [
    ['part', 'addPart'],
    ['chapter', 'addChapter'],
  ];
  if (levels) entries.push(['scene', 'addScene']);
  return (
    <div className="add-menu" ref={box}>
      <button type="button" className="icon-button" title={translate(lang, 'add')} aria-label={translate(lang, 'add')} aria-expanded={open} onClick={() => setOpen(!open)}>
        <Plus size={15} aria-hidden />
      </button>
      {open && <AddEntries lang={lang} entries={entries} close={() => setOpen(false)} opener={() => box.current?.querySelector('button')} onAdded={onAdded} />}
    </div>
  );
}

/** The open menu; focus returns to the add button when it closes. */
function AddEntries(props: { lang: string; entries: [ItemKind, TextKey][]; close(): void; opener(): HTMLElement | null | undefined; onAdded(kind: ItemKind): void }) {
  const { lang, entries, close } = props;
  // The first entry takes focus as the menu appears, so the add button is named, not remembered.
  useReturnFocus(props.opener);
  return (
    <ul className="menu" onKeyDown={(event) => event.key === 'Escape' && close()}>
      {entries.map(([kind, key]) => (
        <li key={kind}>
          <button
            type="button"
            autoFocus={kind === 'part'}
            onClick={() => {
              close();
              workspaceStore.getState().addItem(kind);
              props.onAdded(kind);
            }}
          >
            {translate(lang, key)}
          </button>
        </li>
      ))}
    </ul>
  );
}
