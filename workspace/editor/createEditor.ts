// One live editor per outline item. A new identity (`docId`) replaces the editor;
// the modes and the language are switched in place, keeping text, selection and history.
import { history } from '@codemirror/commands';
import { indentUnit } from '@codemirror/language';
import { Compartment, EditorSelection, EditorState, type Extension } from '@codemirror/state';
import { EditorView, placeholder } from '@codemirror/view';
import { changeListener } from './changeListener';
import { focusMode } from './focusMode';
import { guideTags } from './guideTags';
import { highlighting } from './highlight';
import { editorKeymap } from './keymap';
import { languageAttributes } from './languageAttributes';
import { livePreview } from './livePreview';
import { markdownSupport } from './markdownSupport';
import { mediaWidgets } from './media/mediaWidgets';
import { installMouseBelowText } from './mouseBelowText';
import type { EditorProps } from './props';
import { typewriterScrolling } from './typewriter';

export interface EditorHandle {
  /** Takes new properties: a new `docId` recreates the editor, other changes apply in place. */
  update(props: EditorProps): void;
  destroy(): void;
}

interface Slots {
  focus: Compartment;
  typewriter: Compartment;
  language: Compartment;
}

function extensions(props: EditorProps, slots: Slots, latest: () => EditorProps): Extension[] {
  return [
    history(),
    editorKeymap(),
    markdownSupport(),
    indentUnit.of('  '),
    placeholder(props.hint),
    // The text box is the scroller's keyboard stop, named as one so that a long chapter's
    // scrolling region counts as reachable by keyboard (it already is, by the caret).
    EditorView.contentAttributes.of({ 'aria-label': props.label ?? props.hint, 'aria-multiline': 'true', tabindex: '0' }),
    highlighting,
    guideTags,
    livePreview,
    mediaWidgets,
    slots.focus.of(props.focus ? focusMode() : []),
    slots.typewriter.of(props.typewriter ? typewriterScrolling() : []),
    EditorView.lineWrapping,
    slots.language.of(languageAttributes(props.bookLang)),
    changeListener(latest),
  ];
}

function validPosition(at: number | undefined, length: number): at is number {
  return typeof at === 'number' && Number.isInteger(at) && at >= 0 && at <= length;
}

export function createEditor(host: HTMLElement, initial: EditorProps): EditorHandle {
  let props = initial;
  let view: EditorView | null = null;
  let slots: Slots;
  let removeMouseRule = () => {};
  const latest = () => props;

  const open = () => {
    slots = { focus: new Compartment(), typewriter: new Compartment(), language: new Compartment() };
    const state = EditorState.create({ doc: props.value, extensions: extensions(props, slots, latest) });
    const created = new EditorView({ state, parent: host });
    view = created;
    removeMouseRule = installMouseBelowText(host, created);
    props.onView?.(created);
    created.focus();
    if (validPosition(props.at, state.doc.length)) {
      created.dispatch({
        selection: EditorSelection.cursor(props.at),
        effects: EditorView.scrollIntoView(props.at, { y: 'center' }),
      });
    }
  };

  const close = () => {
    if (!view) return;
    removeMouseRule();
    view.destroy();
    view = null;
    props.onView?.(null);
  };

  open();

  return {
    update(next) {
      const before = props;
      props = next;
      if (next.docId !== before.docId) {
        close();
        open();
        return;
      }
      if (!view) return;
      const effects = [];
      if (next.focus !== before.focus) effects.push(slots.focus.reconfigure(next.focus ? focusMode() : []));
      if (next.typewriter !== before.typewriter)
        effects.push(slots.typewriter.reconfigure(next.typewriter ? typewriterScrolling() : []));
      if (next.bookLang !== before.bookLang) effects.push(slots.language.reconfigure(languageAttributes(next.bookLang)));
      if (effects.length) view.dispatch({ effects });
    },
    destroy: close,
  };
}
