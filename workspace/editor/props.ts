// What the workspace hands the editor of one outline item.
import type { EditorView } from '@codemirror/view';
import type { TextEdit } from '../model/types';

export interface SelectionPoint {
  x: number;
  y: number;
}

export interface EditorProps {
  docId: string;
  value: string;
  focus: boolean;
  typewriter: boolean;
  /** `edit` says where the text changed, measured on the text last reported. */
  onChange: (text: string, edit: TextEdit) => void;
  onView?: (view: EditorView | null) => void;
  onSelect?: (point: SelectionPoint | null) => void;
  hint: string;
  /** The text box's accessible name. */
  label?: string;
  bookLang: string;
  at?: number;
}
