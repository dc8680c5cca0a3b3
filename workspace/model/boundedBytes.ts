// A body that arrives in pieces (a network answer, an inflating archive entry),
// counted as it comes and joined once at the end: whatever the body said of its
// own size, it never grows past its limit in memory.

export class BoundedBytes {
  private readonly pieces: Uint8Array[] = [];
  private size = 0;

  constructor(private readonly limit: number) {}

  /** Keeps the piece; false, and nothing kept, once the total would pass the limit. */
  add(piece: Uint8Array): boolean {
    if (this.size + piece.byteLength > this.limit) return false;
    this.size += piece.byteLength;
    this.pieces.push(piece);
    return true;
  }

  /** Every piece kept, in order, as one array. */
  joined(): Uint8Array<ArrayBuffer> {
    const out = new Uint8Array(this.size);
    let at = 0;
    for (const piece of this.pieces) {
      out.set(piece, at);
      at += piece.byteLength;
    }
    return out;
  }
}
