// Shown instead of the workspace while another tab or window writes the library.
import { useState } from 'react';
import type { WriterLock, WriterStatus } from '../../model/writerLock';
import { writerLockTexts } from '../i18n/screens/writerLock';
import { screenTexts } from '../../i18n/translate';

export function WriterElsewhere({ lang, lock, status }: { lang: string; lock: WriterLock; status: WriterStatus }) {
  const texts = screenTexts(lang, writerLockTexts);
  const [asking, setAsking] = useState(false);
  return (
    <main className="writer-elsewhere" role="alertdialog" aria-labelledby="writer-elsewhere-title" aria-describedby="writer-elsewhere-detail">
      <h1 id="writer-elsewhere-title">{status === 'taken' ? texts.taken : texts.elsewhere}</h1>
      <p id="writer-elsewhere-detail">{texts.detail}</p>
      <button
        type="button"
        className="primary"
        disabled={asking}
        autoFocus
        onClick={() => {
          setAsking(true);
          lock.takeOver();
        }}
      >
        {asking ? texts.asking : texts.useHere}
      </button>
    </main>
  );
}
