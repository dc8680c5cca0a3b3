// What the workspace hands the editor of one outline item.
import type { EditorView } from '@codemirror/view';

export interface SelectionPoint {
  x: number;
  y: number;
}

export interface EditorProps {
  docId: string;
  value: string;
  focus: boolean;
  typewriter: boolean;
  onChange: (text: string) => void;
  onView?: (view: EditorView | null) => void;
  onSelect?: (point: SelectionPoint | null) => void;
  hint: string;
  /** The text box's accessible name. */
  label?: string;
  bookLang: string;
  at?: number;
}
