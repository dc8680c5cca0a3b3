// Formulas are typeset when the page is idle, not while lines scroll into view: a
// formula first shows its source in a box of its last known height, and the typeset
// tree takes its place between frames. Laying out KaTeX's tree for every formula a
// scroll brings into view is what made scrolling stutter.
import type { EditorView } from '@codemirror/view';
import { renderMath } from './mathRenderer';

interface Job {
  element: HTMLElement;
  key: string;
  tex: string;
  display: boolean;
  view: EditorView;
}

// Formulas scrolled out of view and back again are not typeset a second time; the
// typeset tree is kept and copied, which costs far less than parsing its markup again.
const typeset = new Map<string, DocumentFragment>();
const CACHE_LIMIT = 500;
/** The height each display formula took when last drawn, for its placeholder. */
const heights = new Map<string, number>();

const waiting: Job[] = [];
let scheduled = false;

// An idle slice never runs past this, so a frame that comes due is not held up.
const SLICE_MS = 8;

const whenIdle: (run: (deadline?: IdleDeadline) => void) => void =
  typeof requestIdleCallback === 'function'
    ? (run) => requestIdleCallback(run, { timeout: 500 })
    : (run) => setTimeout(run, 16);

// While the writer scrolls, frames come one after another and a typeset formula's
// layout would land in the next one: typesetting waits until scrolling has rested.
const REST_MS = 150;
let lastScroll = -Infinity;
let listening = false;

function listenForScrolling(): void {
  if (listening) return;
  listening = true;
  document.addEventListener('scroll', () => void (lastScroll = performance.now()), { capture: true, passive: true });
}

function remember(key: string, markup: string): void {
  if (typeset.size >= CACHE_LIMIT) typeset.delete(typeset.keys().next().value!);
  const template = document.createElement('template');
  template.innerHTML = markup;
  typeset.set(key, template.content);
}

/** Ends the wait: the typeset tree in place of the source, or the source kept when TeX cannot be typeset. */
function settle(element: HTMLElement, tree: DocumentFragment | null): void {
  element.classList.remove('cm-math-pending');
  element.style.minHeight = '';
  if (tree) element.replaceChildren(tree.cloneNode(true));
}

/** Typesets what it can in one idle slice; a formula still being typeset comes back later. */
function drain(deadline?: IdleDeadline): void {
  scheduled = false;
  const resting = performance.now() - lastScroll;
  if (resting < REST_MS) {
    scheduled = true;
    setTimeout(() => whenIdle(drain), REST_MS - resting);
    return;
  }
  const started = performance.now();
  const budget = deadline && !deadline.didTimeout ? Math.min(SLICE_MS, deadline.timeRemaining()) : SLICE_MS;
  const touched = new Set<EditorView>();
  while (waiting.length && performance.now() - started < budget - 1) {
    const job = waiting.shift()!;
    // Lines that scrolled away before their turn are skipped.
    if (!job.element.isConnected) continue;
    const known = typeset.get(job.key);
    if (known) {
      settle(job.element, known);
      touched.add(job.view);
      continue;
    }
    void renderMath(job.tex, job.display, false).then((markup) => {
      if (markup === null) {
        settle(job.element, null);
        return;
      }
      remember(job.key, markup);
      // Back in line, to be placed in an idle slice like the rest.
      schedule(job);
    });
  }
  for (const view of touched) afterPlacing(view);
  if (waiting.length) request();
}

// The heights of placed formulas are read in the editor's own measure phase, so the
// height map learns them without a layout of its own.
function afterPlacing(view: EditorView): void {
  view.requestMeasure({
    read: () => {
      for (const element of view.contentDOM.querySelectorAll<HTMLElement>('.cm-media-math[data-tex-key]')) {
        const key = element.dataset.texKey!;
        if (!element.classList.contains('cm-math-pending')) heights.set(key, element.getBoundingClientRect().height);
      }
    },
  });
}

function request(): void {
  if (scheduled) return;
  scheduled = true;
  whenIdle(drain);
}

function schedule(job: Job): void {
  listenForScrolling();
  waiting.push(job);
  request();
}

/** Shows the formula's source at once and queues its typesetting. */
export function typesetLater(element: HTMLElement, tex: string, display: boolean, view: EditorView): void {
  const key = (display ? 'D' : 'I') + tex;
  element.classList.add('cm-math-pending');
  element.textContent = tex;
  if (display) {
    element.dataset.texKey = key;
    const height = heights.get(key);
    if (height) element.style.minHeight = `${height}px`;
  }
  schedule({ element, key, tex, display, view });
}
