// Printing a document through an invisible frame of the workspace page. The frame
// runs no scripts; it only lets the print dialog open.

export const PRINT_FRAME_LIFETIME_MS = 60_000;

/** Returns once the frame is set up; printing follows when its document has loaded. */
export function printInFrame(html: string, doc: Document = document): HTMLIFrameElement {
  const frame = doc.createElement('iframe');
  frame.setAttribute('sandbox', 'allow-modals allow-same-origin');
  frame.setAttribute('style', 'position:fixed;width:0;height:0;border:0');
  frame.addEventListener(
    'load',
    () => {
      frame.contentWindow?.print();
      setTimeout(() => frame.remove(), PRINT_FRAME_LIFETIME_MS);
    },
    { once: true },
  );
  frame.srcdoc = html;
  doc.body.appendChild(frame);
  return frame;
}
