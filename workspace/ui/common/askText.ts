// One line of text asked for in the workspace's own dialog, instead of the
// browser's prompt: it takes the page's look, language and direction. One
// question at a time; a new one cancels the one before.
import { createStore } from 'zustand/vanilla';

export interface TextQuestion {
  /** The dialog's heading and the field's name. */
  title: string;
  value: string;
  /** "numeric" brings up the number keyboard on touch screens. */
  inputMode?: 'text' | 'numeric' | 'url';
  /** A line under the field saying what the answer means. */
  hint?: string;
  answer(text: string | null): void;
}

export const textQuestion = createStore<{ question: TextQuestion | null }>(() => ({ question: null }));

/** Completes with the text the writer confirmed, or null when the dialog was cancelled or replaced. */
export function askText(title: string, value = '', inputMode: TextQuestion['inputMode'] = 'text', hint?: string): Promise<string | null> {
  textQuestion.getState().question?.answer(null);
  return new Promise((resolve) => {
    const question: TextQuestion = {
      title,
      value,
      inputMode,
      hint,
      answer(text) {
        if (textQuestion.getState().question === question) textQuestion.setState({ question: null });
        resolve(text);
      },
    };
    textQuestion.setState({ question });
  });
}
