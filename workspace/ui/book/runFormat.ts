// Runs a formatting command on the live editor, fetching the command module the first time.
import type { EditorView } from '@codemirror/view';
import type { FormatCommand } from '../../editor/formatting';
import { loadOnce } from '../../loadOnce';
import { translate } from '../../i18n/translate';
import { askText } from '../common/askText';

const loadCommands = () => loadOnce('formatting', () => import('../../editor/formatting'));

export function runFormat(view: EditorView | null, command: FormatCommand, lang: string): void {
  if (!view) return;
  void loadCommands().then(
    ({ runCommand }) =>
      runCommand(view, command, {
        ask: (question) => askText(question, '', 'url'),
        imagePrompt: translate(lang, 'imagePrompt'),
        videoPrompt: translate(lang, 'videoPrompt'),
      }),
    () => undefined,
  );
}
