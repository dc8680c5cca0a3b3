// A modal dialog over a backdrop: focus moves in on opening and back on closing,
// Tab cycles inside, Escape and a press on the backdrop close it.
import { useEffect, useRef, type KeyboardEvent, type ReactNode, type RefObject } from 'react';
import { useReturnFocus } from './useReturnFocus';

const FOCUSABLE = 'button:not([disabled]), [href], input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

function focusables(box: HTMLElement | null): HTMLElement[] {
  return box ? Array.from(box.querySelectorAll<HTMLElement>(FOCUSABLE)).filter((el) => !el.closest('[hidden]')) : [];
}

/** The first button, unless the dialog names another element to start at. */
function firstFocus(box: HTMLElement | null, start?: RefObject<HTMLElement | null>): HTMLElement | undefined {
  return start?.current ?? box?.querySelector<HTMLElement>('button:not([disabled])') ?? focusables(box)[0];
}

export interface ModalProps {
  label: string;
  className?: string;
  onClose(): void;
  initialFocus?: RefObject<HTMLElement | null>;
  /** Where focus goes on closing when the element that opened the dialog is gone (a menu entry). */
  returnFocus?: () => HTMLElement | null | undefined;
  children: ReactNode;
}

export function Modal({ label, className, onClose, initialFocus, returnFocus, children }: ModalProps) {
  const box = useRef<HTMLDivElement>(null);
  useReturnFocus(returnFocus);

  useEffect(() => {
    firstFocus(box.current, initialFocus)?.focus();
    // Focus moves once per opening; later renders must not pull it back.
  }, []);

  // A button that disappears under the caret (a status that changed) leaves focus
  // on the page itself, outside the box: Escape still closes the dialog then.
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  useEffect(() => {
    const onPageKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      if (document.activeElement && document.activeElement !== document.body) return;
      event.preventDefault();
      closeRef.current();
    };
    document.addEventListener('keydown', onPageKey);
    return () => document.removeEventListener('keydown', onPageKey);
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onClose();
      return;
    }
    if (event.key !== 'Tab') return;
    const list = focusables(box.current);
    if (list.length === 0) return;
    const first = list[0];
    const last = list[list.length - 1];
    if (!event.shiftKey && document.activeElement === last) {
      event.preventDefault();
      first.focus();
    } else if (event.shiftKey && document.activeElement === first) {
      event.preventDefault();
      last.focus();
    }
  };

  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={box} role="dialog" aria-modal="true" aria-label={label} className={`modal ${className ?? ''}`} onKeyDown={onKeyDown}>
        {children}
      </div>
    </div>
  );
}
