// Marks, once per page, the first frame that shows the loaded shelf, so start-up
// can be timed the same way in every engine (a user-timing mark costs nothing).
export const SHELF_DRAWN = 'tomewright:shelf-drawn';

let marked = false;

export function markShelfDrawn(): void {
  if (marked || typeof performance === 'undefined' || typeof requestAnimationFrame === 'undefined') return;
  marked = true;
  requestAnimationFrame(() => performance.mark(SHELF_DRAWN));
}
