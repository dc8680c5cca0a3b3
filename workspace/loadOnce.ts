// Parts of the workspace that are fetched the first time they are needed, once.
const loaded = new Map<string, Promise<unknown>>();

export function loadOnce<T>(name: string, load: () => Promise<T>): Promise<T> {
  let pending = loaded.get(name) as Promise<T> | undefined;
  if (!pending) {
    pending = load();
    loaded.set(name, pending);
    // A failed load may succeed later (after a reload guard or a reconnect).
    pending.catch(() => loaded.delete(name));
  }
  return pending;
}
