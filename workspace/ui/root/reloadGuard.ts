// After a new release of the web edition the old module files are gone; a module
// that fails to load reloads the page, at most once a minute.
export const RELOAD_KEY = 'tomewright:reloaded-for-release';
const MIN_GAP = 60_000;

export function shouldReloadForRelease(storage: Storage, now: number): boolean {
  try {
    const last = Number(storage.getItem(RELOAD_KEY) ?? 0) || 0;
    if (now - last < MIN_GAP) return false;
    storage.setItem(RELOAD_KEY, String(now));
    return true;
  } catch {
    return false;
  }
}

export function installReloadGuard(win: Window): void {
  win.addEventListener('vite:preloadError', (event) => {
    if (shouldReloadForRelease(win.sessionStorage, Date.now())) {
      event.preventDefault();
      win.location.reload();
    }
  });
}
