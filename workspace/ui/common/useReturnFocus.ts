// Focus goes back to whatever opened a menu or dialog when it closes, unless the
// user has already put it somewhere else (a click outside keeps its own target).
import { useEffect } from 'react';

/** Remembers the focused element when the caller mounts; gives focus back to it, or to `fallback()` when it is gone, at unmount. */
export function useReturnFocus(fallback?: () => HTMLElement | null | undefined): void {
  useEffect(() => {
    const opener = document.activeElement instanceof HTMLElement && document.activeElement !== document.body ? document.activeElement : null;
    return () => {
      const now = document.activeElement;
      if (now && now !== document.body && now.isConnected) return;
      const target = opener?.isConnected ? opener : fallback?.();
      target?.focus();
    };
    // The opener is the one focused when the menu or dialog first appeared.
  }, []);
}
