// The editor module, fetched the first time a book is opened.
import '../../web/styles/editor.css';

export { createEditor, type EditorHandle } from './createEditor';
export type { EditorProps, SelectionPoint } from './props';
