// The card that asks the writer about items Drive or the service removed in
// large numbers at once: they stay in the book until the writer answers.
import { heldCount, settleHeldRemovals } from '../../cloud/remoteRemovals';
import { replaceLoadedBook } from '../../model/records';
import type { Book } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { screenTexts } from '../../i18n/translate';
import { heldRemovalsTexts } from '../i18n/screens/heldRemovals';
import { formatCount } from '../common/formats';

export function HeldRemovalsCard({ lang, book }: { lang: string; book: Book }) {
  const count = heldCount(book);
  if (count === 0) return null;
  const texts = screenTexts(lang, heldRemovalsTexts);
  const settle = (choice: 'trash' | 'keep') =>
    workspaceStore.patch((s) => ({ books: replaceLoadedBook(s.books, book.id, (b) => settleHeldRemovals(b, choice, Date.now())) }));
  return (
    <div className="conflict-card held-removals" role="alert">
      <p>{texts.text.replace('{n}', formatCount(lang, count))}</p>
      <button type="button" onClick={() => settle('trash')}>
        {texts.trash}
      </button>
      <button type="button" className="primary" onClick={() => settle('keep')}>
        {texts.keep}
      </button>
    </div>
  );
}
