// The library's trash of books.
import type { Book } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { screenTexts, translate } from '../../i18n/translate';
import { deviceTexts } from '../i18n/screens/devices';
import { TrashBlock } from './TrashBlock';

export function BookTrash({ lang, books }: { lang: string; books: Book[] }) {
  const { restoreBook, purgeBook, emptyBookTrash } = workspaceStore.getState();
  const elsewhere = screenTexts(lang, deviceTexts).deletedElsewhere;
  const rows = books.map((b) => ({
    id: b.id,
    title: b.title || translate(lang, 'untitledBook'),
    trashed: b.trashed ?? 0,
    ...(b.goneElsewhere !== undefined ? { note: elsewhere } : {}),
  }));
  return <TrashBlock lang={lang} rows={rows} onRestore={restoreBook} onPurge={purgeBook} onEmpty={emptyBookTrash} />;
}
