import { translate } from '../i18n/translate';
import { useWorkspace } from '../useWorkspace';

/** The save state, so that a failed write is never silent. */
export function SaveStatus({ lang }: { lang: string }) {
  const saving = useWorkspace((s) => s.saving);
  const saveError = useWorkspace((s) => s.saveError);
  const text = saveError ? translate(lang, 'saveFailed') : saving ? '…' : translate(lang, 'saved');
  return (
    <span className={saveError ? 'save-status save-failed' : 'save-status'} role="status" aria-live="polite">
      {text}
    </span>
  );
}
