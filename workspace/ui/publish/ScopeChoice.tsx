// The segmented choice between exporting the book, the book with its notes, or the notes.
import type { ExportScope } from '../../io/export/scope';
import { EXPORT_SCOPES } from '../../io/export/scope';
import { translate, type TextKey } from '../../i18n/translate';

const LABELS: Record<ExportScope, TextKey> = { book: 'exportBook', with: 'exportWithNotes', notes: 'exportNotesOnly' };

export function ScopeChoice({ lang, scope, onChoose }: { lang: string; scope: ExportScope; onChoose(scope: ExportScope): void }) {
  return (
    <div className="segmented" role="radiogroup" aria-label={translate(lang, 'notes')}>
      {EXPORT_SCOPES.map((value) => (
        <button
          key={value}
          type="button"
          role="radio"
          className={value === scope ? 'on' : undefined}
          aria-checked={value === scope ? 'true' : 'false'}
          data-scope={value}
          onClick={() => onChoose(value)}
        >
          {translate(lang, LABELS[value])}
        </button>
      ))}
    </div>
  );
}
