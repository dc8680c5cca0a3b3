// The header's Import button: reads the chosen manuscript into a new book, or
// reports the one failure and changes nothing.
import { FileUp } from 'lucide-react';
import { useRef } from 'react';
import { importedBook } from '../../io/import/importedBook';
import { importFile } from '../../io/import/importFile';
import { IMPORT_ACCEPT } from '../../io/import/limits';
import { workspaceStore } from '../../model/workspace';
import { importerTexts } from '../i18n/screens/importer';
import { screenTexts } from '../../i18n/translate';

export function ImportButton({ lang, onFailure }: { lang: string; onFailure(failed: boolean): void }) {
  const chooser = useRef<HTMLInputElement>(null);
  const onChosen = async (input: HTMLInputElement) => {
    const file = input.files?.[0];
    input.value = '';
    if (!file) return;
    onFailure(false);
    try {
      const result = await importFile(file);
      workspaceStore.getState().addWholeBook(importedBook(workspaceStore.getState(), result));
    } catch {
      onFailure(true);
    }
  };
  return (
    <>
      <button type="button" className="import-button" title={screenTexts(lang, importerTexts).button} onClick={() => chooser.current?.click()}>
        <FileUp size={16} aria-hidden />
        <span className="import-text">{screenTexts(lang, importerTexts).button}</span>
      </button>
      <input ref={chooser} type="file" accept={IMPORT_ACCEPT} hidden data-testid="import-input" onChange={(e) => void onChosen(e.currentTarget)} />
    </>
  );
}
