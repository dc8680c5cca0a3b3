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
  /**
   * When given, a change is not reported at once: `onEdit` gets a function that reports
   * every change made since the last report, as one `onChange`, when it is called
   * (and the editor calls it itself before it is discarded). Typing then never pays
   * for a copy of the whole text.
   */
  onEdit?: (report: () => void) => void;
  onView?: (view: EditorView | null) => void;
  onSelect?: (point: SelectionPoint | null) => void;
  hint: string;
  /** The text box's accessible name. */
  label?: string;
  bookLang: string;
  at?: number;
}
