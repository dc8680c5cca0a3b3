// The change-detection hash of a text: cyrb53 (seed 0) over its UTF-16 code
// units, with the length in front. It only tells that a text changed; it is kept
// in the Workspace beside Drive links and never sent to Drive.

export function contentHash(text: string): string {
  let h1 = 0xdeadbeef;
  let h2 = 0x41c6ce57;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 0x9e3779b1);
    h2 = Math.imul(h2 ^ c, 0x5f356495);
  }
  h1 = Math.imul(h1 ^ (h1 >>> 16), 0x85ebca6b) ^ Math.imul(h2 ^ (h2 >>> 13), 0xc2b2ae35);
  h2 = Math.imul(h2 ^ (h2 >>> 16), 0x85ebca6b) ^ Math.imul(h1 ^ (h1 >>> 13), 0xc2b2ae35);
  const value = (h2 >>> 0 & 0x1fffff) * 2 ** 32 + (h1 >>> 0);
  return `${text.length}:${value.toString(36)}`;
}
