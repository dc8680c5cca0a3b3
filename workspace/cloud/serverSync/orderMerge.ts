// Two orders of one book that changed apart: the service's, which another
// device sent since this one last saw it, and this device's. When the items
// both name keep one sequence in both, the devices only added or removed
// items, and the orders go together without asking the writer.

/** The service's order with the items only this device names, each after the item it follows here; null when the two disagree. */
export function mergeOrders(local: readonly string[], service: readonly string[]): string[] | null {
  const inService = new Set(service);
  const inLocal = new Set(local);
  const shared = local.filter((id) => inService.has(id));
  const theirs = service.filter((id) => inLocal.has(id));
  if (shared.some((id, n) => theirs[n] !== id)) return null;
  return withLocalItems(local, service);
}

/**
 * The service's order with the items only this device names, each after the
 * item it follows here. Where the two orders disagree, the service's stands
 * for the items both name, and the items added here still find a place.
 */
export function withLocalItems(local: readonly string[], service: readonly string[]): string[] {
  const inService = new Set(service);
  const merged = [...service];
  let after = -1;
  for (const id of local) {
    if (inService.has(id)) after = merged.indexOf(id);
    else merged.splice(++after, 0, id);
  }
  return merged;
}
