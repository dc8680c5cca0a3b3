// The writing screen's dictation: one recognition run at a time, into the live
// editor, stopped when the screen goes away.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { EditorView } from '@codemirror/view';
import { insertDictation } from '../../editor/dictation/insertDictation';
import type { CommandLanguage } from '../../editor/dictation/voiceCommands';
import { BOOK_LANGUAGES, bookLanguage } from '../../i18n/languages';
import { translate } from '../../i18n/translate';
import type { Book } from '../../model/types';
import { recogniserClass, startDictation } from './startDictation';
import { showToast } from './toast';

export function useDictation(book: Book, lang: string, editor: () => EditorView | null) {
  const [dictating, setDictating] = useState(false);
  const stop = useRef<(() => void) | null>(null);
  const live = useRef({ book, lang });
  live.current = { book, lang };

  useEffect(() => () => stop.current?.(), []);

  const toggle = useCallback(() => {
    if (stop.current) {
      stop.current();
      return;
    }
    const { book: open, lang: ui } = live.current;
    if (!recogniserClass()) return showToast(translate(ui, 'dictateUnsupported'));
    const writing = bookLanguage(open, ui);
    const locale = BOOK_LANGUAGES.find((l) => l.code === writing)?.speech;
    if (!locale) return showToast(translate(ui, 'dictateLangUnsupported'));
    const commands: CommandLanguage | null = writing === 'tr' || writing === 'en' ? writing : null;
    editor()?.focus();
    setDictating(true);
    let ended = false;
    const stopRun = startDictation(
      locale,
      (phrase) => {
        const view = editor();
        if (view) insertDictation(view, phrase, commands, locale);
      },
      (reason) => {
        ended = true;
        stop.current = null;
        setDictating(false);
        if (reason === 'denied') showToast(translate(live.current.lang, 'dictateDenied'));
      },
    );
    // A run that ended while starting has nothing left to stop.
    if (!ended) stop.current = stopRun;
  }, [editor]);

  return { dictating, toggle };
}
