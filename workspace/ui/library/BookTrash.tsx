// The library's trash of books. Deleting one forever asks first, naming the book.
import { useState } from 'react';
import type { ShelfBook } from '../../model/types';
import { workspaceStore } from '../../model/workspace';
import { screenTexts, translate } from '../../i18n/translate';
import { deviceTexts } from '../i18n/screens/devices';
import { DeleteBookDialog } from './DeleteBookDialog';
import { TrashBlock } from './TrashBlock';

export function BookTrash({ lang, books }: { lang: string; books: ShelfBook[] }) {
  const [asking, setAsking] = useState<string | null>(null);
  const { restoreBook, purgeBook, emptyBookTrash } = workspaceStore.getState();
  const elsewhere = screenTexts(lang, deviceTexts).deletedElsewhere;
  const rows = books.map((b) => ({
    id: b.id,
    title: b.title || translate(lang, 'untitledBook'),
    trashed: b.trashed ?? 0,
    ...(b.goneElsewhere !== undefined ? { note: elsewhere } : {}),
  }));
  const doomed = rows.find((r) => r.id === asking);
  return (
    <>
      <TrashBlock lang={lang} rows={rows} onRestore={restoreBook} onPurge={setAsking} onEmpty={emptyBookTrash} />
      {doomed && <DeleteBookDialog lang={lang} title={doomed.title} onConfirm={() => purgeBook(doomed.id)} onClose={() => setAsking(null)} />}
    </>
  );
}
