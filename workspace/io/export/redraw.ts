// A picture drawn again on a canvas in a type a reader takes, at its own pixel
// size; fails when the browser cannot decode it.

export function canvasRedraw(type: 'image/jpeg' | 'image/png', quality?: number): (image: Blob) => Promise<Blob> {
  return async (image) => {
    const bitmap = await createImageBitmap(image);
    try {
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      if (!context) throw new Error('no drawing context');
      context.drawImage(bitmap, 0, 0);
      return await canvas.convertToBlob({ type, quality });
    } finally {
      bitmap.close();
    }
  };
}
