// The notice over a chapter that changed on another device too, and its Compare.
import { useState } from 'react';
import { clashesOf } from '../../model/conflictCopy';
import type { Book, BookItem } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { screenTexts } from '../../i18n/translate';
import { device } from '../../cloud/accountSync';
import { twoDevicesTexts } from '../i18n/screens/twoDevices';
import { formatDayTime } from '../common/formats';
import { viewState } from '../root/viewState';
import { clashSides, settle } from './clashSides';
import { CompareDialog } from './CompareDialog';

export function ClashNotice({ lang, book, item }: { lang: string; book: Book; item: BookItem }) {
  const texts = screenTexts(lang, twoDevicesTexts);
  const [comparing, setComparing] = useState(false);
  const clash = clashesOf(book).find((c) => c.item.id === item.id || c.copy.id === item.id);
  if (!clash) return null;
  const sides = clashSides(clash, device.id);
  return (
    <div className="clash-notice" role="status">
      <p>
        {texts.clashNotice}
        {sides.otherDevice && (
          <small dir="auto">
            {' · '}
            {sides.otherDevice}
            {sides.at !== undefined && `, ${formatDayTime(lang, sides.at)}`}
          </small>
        )}
      </p>
      <button type="button" className="primary" onClick={() => setComparing(true)}>
        {texts.compare}
      </button>
      {comparing && (
        <CompareDialog
          lang={lang}
          sides={sides}
          onClose={() => setComparing(false)}
          onKeep={(choice) => {
            setComparing(false);
            // The chapter that stays is the one the writer goes on with; the editor takes its new text.
            if (book.activeId === clash.copy.id) workspaceStore.getState().setActive(clash.item.id);
            settle(book.id, clash.copy.id, choice);
            viewState.setState((v) => ({ reloadCounter: v.reloadCounter + 1 }));
          }}
        />
      )}
    </div>
  );
}
