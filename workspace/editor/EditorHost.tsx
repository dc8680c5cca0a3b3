// The React side of the editor: an empty `editor-host` frame until the editor module
// has arrived, then one live editor that follows the properties it is given.
import { useEffect, useRef, useState } from 'react';
import { loadOnce } from '../loadOnce';
import type { EditorHandle, EditorProps } from './index';

type EditorModule = typeof import('./index');

const loadEditor = () => loadOnce<EditorModule>('editor', () => import('./index'));

/**
 * What typing sends up from the text is the editor's alone: nothing above it listens, and
 * the page's root listeners would otherwise walk the whole screen's tree for every character.
 * Key presses still go up, for the page's shortcuts.
 */
const TYPING_EVENTS = ['keypress', 'keyup', 'beforeinput', 'textInput', 'input', 'compositionstart', 'compositionupdate', 'compositionend'];
const keepInside = (event: Event) => event.stopPropagation();

export function EditorHost(props: EditorProps) {
  const hostRef = useRef<HTMLDivElement>(null);
  const handleRef = useRef<EditorHandle | null>(null);
  // `at` counts only as it stood when this identity was first shown, even if the
  // editor module arrives later.
  const atRef = useRef({ docId: props.docId, at: props.at });
  if (atRef.current.docId !== props.docId) atRef.current = { docId: props.docId, at: props.at };
  const current = { ...props, at: atRef.current.at };
  const propsRef = useRef(current);
  propsRef.current = current;
  const [module, setModule] = useState<EditorModule | null>(null);

  useEffect(() => {
    let live = true;
    loadEditor().then(
      (loaded) => live && setModule(() => loaded),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    const host = hostRef.current;
    if (!host) return;
    for (const type of TYPING_EVENTS) host.addEventListener(type, keepInside);
    return () => {
      for (const type of TYPING_EVENTS) host.removeEventListener(type, keepInside);
    };
  }, []);

  useEffect(() => {
    if (!module || !hostRef.current) return;
    const handle = module.createEditor(hostRef.current, propsRef.current);
    handleRef.current = handle;
    return () => {
      handleRef.current = null;
      handle.destroy();
    };
  }, [module]);

  useEffect(() => {
    handleRef.current?.update(propsRef.current);
  });

  return <div className="editor-host" ref={hostRef} />;
}
