// setBody cost per keystroke at each library size, in Node.
import { createWorkspaceStore } from '../../workspace/model/store';
import { mustBeLoaded, wordCount } from '../../workspace/model/helpers';
import { library, SIZES } from './library';

const media = { fresh: new Set<string>(), put: async () => undefined, get: async () => undefined, delete: async () => undefined };

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function keystrokes(size: keyof typeof SIZES): number {
  const store = createWorkspaceStore({ media, workspace: library(size) });
  const book = mustBeLoaded(store.getState().books[0]);
  const itemId = book.items[book.items.length - 1].id;
  let body = book.items[book.items.length - 1].body;
  const samples: number[] = [];
  for (let i = 0; i < 3000; i++) {
    body += i % 6 === 5 ? ' ' : 'a';
    const start = performance.now();
    store.getState().setBody(itemId, body);
    samples.push(performance.now() - start);
  }
  return median(samples.slice(500));
}

// A first round warms the JIT so that no size pays for it alone.
const sizes = Object.keys(SIZES) as (keyof typeof SIZES)[];
for (const size of sizes) keystrokes(size);
const results: Record<string, number> = {};
for (const size of sizes) {
  results[size] = keystrokes(size);
  console.log(`setBody per keystroke, ${size}: median ${(results[size] * 1000).toFixed(1)} µs`);
}
const [small, , large] = Object.values(results);
console.log(`ratio large/small: ${(large / small).toFixed(2)} (goal below 1.5)`);

// One very long chapter: the edited stretch is counted, not the whole body.
{
  const ws = library('one book, 20 chapters');
  const long = { ...ws.books[0].items[0], body: ws.books[0].items.map((i) => i.body).join('\n\n').repeat(5) };
  const book = { ...ws.books[0], items: [long], activeId: long.id };
  const store = createWorkspaceStore({ media, workspace: { ...ws, books: [book] } });
  let body = long.body;
  const middle = Math.floor(body.length / 2);
  const samples: number[] = [];
  for (let i = 0; i < 400; i++) {
    body = body.slice(0, middle + i) + (i % 6 === 5 ? ' ' : 'a') + body.slice(middle + i);
    const start = performance.now();
    store.getState().setBody(long.id, body);
    samples.push(performance.now() - start);
  }
  const countStart = performance.now();
  for (let i = 0; i < 20; i++) wordCount(body + i);
  const fullCount = (performance.now() - countStart) / 20;
  const words = wordCount(body);
  console.log(
    `setBody in the middle of one ${words.toLocaleString('en')}-word chapter: median ${median(samples.slice(50)).toFixed(2)} ms; ` +
      `baseline, counting the whole body twice: ${(2 * fullCount).toFixed(2)} ms`,
  );
}
