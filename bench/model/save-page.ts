// Runs in Chromium: one full save of each library size into the real IndexedDB.
import { createKeyValue } from '../../workspace/model/kv';
import { library, SIZES } from './library';

async function measure() {
  const kv = createKeyValue();
  await kv.set('warm-up', 1);
  const out: { size: string; wallMs: number; blockedMs: number; bytes: number }[] = [];
  for (const size of Object.keys(SIZES) as (keyof typeof SIZES)[]) {
    const ws = library(size);
    const bytes = new Blob([JSON.stringify(ws)]).size;
    // The longest stretch the main thread is held is what typing would wait for:
    // a frame-rate ticker records gaps while the save runs.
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
    const done = kv.set('tomewright:platform:v1:bench', ws);
    const syncMs = performance.now() - start;
    await done;
    const wallMs = performance.now() - start;
    ticking = false;
    out.push({ size, wallMs, blockedMs: Math.max(longest, syncMs), bytes });
  }
  return out;
}

(window as unknown as { runSaveBench: typeof measure }).runSaveBench = measure;
