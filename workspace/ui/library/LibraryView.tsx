// The library screen: the shelf, the sample library, the trash and their dialogs.
import '../../../web/styles/library.css';
import { useState } from 'react';
import { SignedOutNotice } from '../account/SignedOutNotice';
import { importerTexts } from '../i18n/screens/importer';
import { screenTexts } from '../../i18n/translate';
import { useWorkspace } from '../useWorkspace';
import { BookDetailsDialog } from './BookDetailsDialog';
import { BookTrash } from './BookTrash';
import { LibraryHeader } from './LibraryHeader';
import { SampleSection } from './SampleSection';
import { Shelf } from './Shelf';
import { TemplateDialog } from './TemplateDialog';

export function LibraryView({ lang }: { lang: string }) {
  const books = useWorkspace((s) => s.books);
  const live = books.filter((b) => b.trashed === undefined);
  const trashed = books.filter((b) => b.trashed !== undefined);
  const [choosing, setChoosing] = useState(false);
  const [detailsFor, setDetailsFor] = useState<string | null>(null);
  const [importFailed, setImportFailed] = useState(false);

  return (
    <div className="library">
      <SignedOutNotice lang={lang} />
      {importFailed && (
        <div className="import-alert" role="alert">
          {screenTexts(lang, importerTexts).failed}
        </div>
      )}
      <LibraryHeader lang={lang} onNew={() => setChoosing(true)} onImportFailure={setImportFailed} />
      <main className="library-main">
        <Shelf lang={lang} books={live} onDetails={setDetailsFor} />
        <SampleSection lang={lang} startOpen={live.length === 0} />
        <BookTrash lang={lang} books={trashed} />
      </main>
      {choosing && <TemplateDialog lang={lang} onClose={() => setChoosing(false)} />}
      {detailsFor !== null && <BookDetailsDialog lang={lang} bookId={detailsFor} onClose={() => setDetailsFor(null)} />}
    </div>
  );
}
