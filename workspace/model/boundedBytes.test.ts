import { describe, expect, it } from 'vitest';
import { BoundedBytes } from './boundedBytes';

describe('BoundedBytes', () => {
  it('joins pieces up to exactly the limit and refuses the byte beyond it', () => {
    const body = new BoundedBytes(5);
    expect(body.add(Uint8Array.of(1, 2))).toBe(true);
    expect(body.add(new Uint8Array())).toBe(true);
    expect(body.add(Uint8Array.of(3, 4, 5))).toBe(true);
    expect(body.add(Uint8Array.of(6))).toBe(false);
    expect([...body.joined()]).toEqual([1, 2, 3, 4, 5]);
  });
});
