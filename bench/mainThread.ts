// How long a piece of work takes and how long it holds the page's main thread,
// for the benchmarks that run inside a browser.

export interface Figure {
  wallMs: number;
  blockedMs: number;
}

/** Wall time of `work` and the longest stretch the main thread was held meanwhile, seen by a ticker. */
export async function measure(work: () => Promise<unknown>): Promise<Figure> {
  let longest = 0;
  let last = performance.now();
  let ticking = true;
  const tick = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (ticking) setTimeout(tick, 0);
  };
  setTimeout(tick, 0);
  await new Promise((r) => setTimeout(r, 50));
  longest = 0;
  const start = performance.now();
  last = start;
  const done = work();
  const syncMs = performance.now() - start;
  await done;
  const wallMs = performance.now() - start;
  ticking = false;
  return { wallMs, blockedMs: Math.max(longest, syncMs) };
}
