// Handing a finished file to the browser's downloads.

export const RELEASE_AFTER_MS = 1000;

export function handOver(data: Uint8Array | string, name: string, type: string, doc: Document = document): void {
  const url = URL.createObjectURL(new Blob([data as BlobPart], { type }));
  const link = doc.createElement('a');
  link.href = url;
  link.download = name;
  link.style.display = 'none';
  doc.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}
