// The dialog of askText: a heading, one field with the text selected, OK and
// Cancel. Enter confirms, Escape and the backdrop cancel.
import '../../../web/styles/dialogs.css';
import { useEffect, useId, useRef, useState } from 'react';
import { useStore } from 'zustand';
import { translate } from '../../i18n/translate';
import { Modal } from './Modal';
import { textQuestion, type TextQuestion } from './askText';

export function AskTextHost({ lang }: { lang: string }) {
  const question = useStore(textQuestion, (s) => s.question);
  return question ? <AskTextDialog key={question.title + question.value} lang={lang} question={question} /> : null;
}

function AskTextDialog({ lang, question }: { lang: string; question: TextQuestion }) {
  const [text, setText] = useState(question.value);
  const field = useRef<HTMLInputElement>(null);
  const headingId = useId();
  const hintId = useId();
  useEffect(() => field.current?.select(), []);
  return (
    <Modal label={question.title} className="ask-dialog" onClose={() => question.answer(null)} initialFocus={field}>
      <form
        className="ask-dialog-form"
        onSubmit={(event) => {
          event.preventDefault();
          question.answer(text);
        }}
      >
        <h2 id={headingId} className="ask-title">
          {question.title}
        </h2>
        <input
          ref={field}
          aria-labelledby={headingId}
          aria-describedby={question.hint ? hintId : undefined}
          dir="auto"
          inputMode={question.inputMode}
          value={text}
          onChange={(event) => setText(event.target.value)}
        />
        {question.hint && (
          <p className="hint" id={hintId}>
            {question.hint}
          </p>
        )}
        <div className="ask-buttons">
          <button type="button" onClick={() => question.answer(null)}>
            {translate(lang, 'cancel')}
          </button>
          <button type="submit" className="primary">
            {translate(lang, 'ok')}
          </button>
        </div>
      </form>
    </Modal>
  );
}
