// What a formatting command needs of the live editor.
import type { EditorView } from '@codemirror/view';

export type CommandTarget = Pick<EditorView, 'state' | 'dispatch' | 'focus'>;
