// The export dialog of the publish tab: scope (only for a book with notes), the
// four formats, and where to publish. One export runs at a time; a failure shows
// one alert and leaves the book as it was.
import { mediaStore } from '../../model/workspace';
import '../../../web/styles/publish.css';
import { Download, ExternalLink } from 'lucide-react';
import { useRef, useState } from 'react';
import type { ExportFormat } from '../../io/export/exportBook';
import { exportNotes, type ExportScope } from '../../io/export/scope';
import type { MediaStore } from '../../model/media';
import type { Book } from '../../model/types';
import { exportDialogTexts } from '../i18n/screens/exportDialog';
import { screenTexts, translate } from '../../i18n/translate';
import { publishingGuideUrl } from './links';
import { ScopeChoice } from './ScopeChoice';

export type RunExport = (book: Book, format: ExportFormat, scope: ExportScope, notesTitle: string) => Promise<void>;

export interface ExportDialogProps {
  /** The open book, as the store holds it. */
  book: Book;
  /** The interface language. */
  lang: string;
  /** Where cover pictures are read from; the workspace's own store unless told otherwise. */
  media?: Pick<MediaStore, 'get'>;
  /** Origin of the product web site that serves the publishing guide. */
  site?: string;
  /** Stands in for the export code, which is otherwise loaded at the first export. */
  run?: RunExport;
}

const FORMATS: readonly ExportFormat[] = ['docx', 'docx-manuscript', 'epub', 'pdf', 'md'];

const LABELS = { docx: 'docx', 'docx-manuscript': 'docxManuscript', epub: 'epub', pdf: 'pdf', md: 'md' } as const;

interface ExportWords {
  untitled: string;
  manuscriptLength: string;
}

async function loadAndRun(media: ExportDialogProps['media'], words: ExportWords, ...args: Parameters<RunExport>): Promise<void> {
  const { exportBook } = await import('../../io/export/exportBook');
  const lengthText = (count: string) => words.manuscriptLength.replace('{words}', count);
  await exportBook(...args, { media: media ?? mediaStore, untitled: words.untitled, lengthText });
}

export function ExportDialog({ book, lang, media, site, run }: ExportDialogProps) {
  const [busy, setBusy] = useState(false);
  // Two clicks in one turn of the event loop both come before the buttons are disabled.
  const running = useRef(false);
  const [failed, setFailed] = useState(false);
  const [chosen, setChosen] = useState<ExportScope>('book');
  const texts = screenTexts(lang, exportDialogTexts);
  const hasNotes = exportNotes(book).length > 0;
  const scope = hasNotes ? chosen : 'book';

  const start = async (format: ExportFormat) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setFailed(false);
    try {
      const notesTitle = translate(lang, 'notes');
      await (run ? run(book, format, scope, notesTitle) : loadAndRun(media, { untitled: translate(lang, 'untitledBook'), manuscriptLength: texts.manuscriptLength }, book, format, scope, notesTitle));
    } catch {
      setFailed(true);
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  return (
    <section className="export-dialog">
      <h2>{texts.heading}</h2>
      <p className="muted">{texts.intro}</p>
      {hasNotes && <ScopeChoice lang={lang} scope={scope} onChoose={setChosen} />}
      <div className="export-formats">
        {FORMATS.map((format) => (
          <button key={format} type="button" data-format={format} disabled={busy} onClick={() => void start(format)}>
            <Download size={16} aria-hidden />
            {texts[LABELS[format]]}
          </button>
        ))}
      </div>
      <p className="muted">{texts.pdfHint}</p>
      {failed && (
        <p role="alert" className="export-failed">
          {texts.failed}
        </p>
      )}
      <h3>{texts.channelHeading}</h3>
      <p className="muted">{texts.channelStores}</p>
      <p className="muted">{texts.channelRole}</p>
      <a className="button-link" href={publishingGuideUrl(lang, site)} target="_blank" rel="noopener noreferrer">
        {texts.guide}
        <ExternalLink size={14} aria-hidden />
      </a>
    </section>
  );
}
