// Handing a finished file to the browser's downloads. Each file gets a click
// of its own in a task of its own: a browser (the desktop program's webview
// among them) keeps only the last of several download clicks made in one task.

export const RELEASE_AFTER_MS = 1000;

/** A download name holds no control characters: a line break in it makes some browsers open the file instead. */
export function downloadName(name: string): string {
  const clean = name.replace(/[\u0000-\u001f\u007f]+/g, ' ').replace(/\s+/g, ' ').trim();
  return clean || 'download';
}

// Clicks waiting for a task of their own, and whether this task has had its click.
const waiting: (() => void)[] = [];
let clickedThisTask = false;

function nextClick(): void {
  clickedThisTask = false;
  const run = waiting.shift();
  if (!run) return;
  clickedThisTask = true;
  setTimeout(nextClick, 0);
  try {
    run();
  } catch {
    // A file that could not be handed over is one download fewer; the next still goes.
  }
}

/** The first file goes at once; each further one asked for meanwhile waits for a task of its own. */
export function handOver(data: Uint8Array | string, name: string, type: string, doc: Document = document): void {
  const blob = new Blob([data as BlobPart], { type });
  const run = () => click(blob, name, doc);
  if (clickedThisTask || waiting.length > 0) {
    waiting.push(run);
    return;
  }
  clickedThisTask = true;
  setTimeout(nextClick, 0);
  run();
}

function click(blob: Blob, name: string, doc: Document): void {
  const url = URL.createObjectURL(blob);
  const link = doc.createElement('a');
  link.href = url;
  link.download = downloadName(name);
  link.style.display = 'none';
  doc.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}
